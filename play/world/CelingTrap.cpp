/*
 * Passes each collider that enters to HurtPlayer with the set damage, keeping no state between
 * touches.
 */
#include "play/world/CelingTrap.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/world/TrapHit.h"

namespace game {

void CelingTrap::Fields(FieldSet& f) { f("damage", damage); }

void CelingTrap::OnTriggerEnter2D(Collider2D& other) { HurtPlayer(*this, other, damage); }

}  // namespace game
