/*
 * Deals a trap's damage once per trigger entry, and only to an object tagged as the player.
 */
#include "play/combat/DamagerSenderOfTrap.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "play/combat/IDamageReceiver.h"

namespace game {

void DamagerSenderOfTrap::Fields(FieldSet& f) { f("damage", damage); }

void DamagerSenderOfTrap::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) return;
  // No direction is claimed, so the zero position is a filler, not a place to turn toward.
  if (auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>()) receiver->GetDamage(damage, false, {0, 0, 0});
}

}  // namespace game
