/*
 * Hands speedMove to the hero's hub on equip and 0 on unequip; the hub is looked up each time, and
 * without one the step is logged and skipped.
 */
#include "play/pets/Pet_1.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/pets/PetPlayer.h"

namespace game {

void Pet_1::Fields(FieldSet& f) { f("speedMove", speedMove); }

void Pet_1::OnLoaded(LoadContext& ctx) {
  if (speedMove < 0) ctx.Error("speedMove", "must not be negative");
}

void Pet_1::Execute() {
  if (PlayerController* hub = PetPlayer(*this, "the bonus")) hub->SetSpeedMove(speedMove);
}

void Pet_1::Remove() {
  if (PlayerController* hub = PetPlayer(*this, "undoing the bonus")) hub->SetSpeedMove(0);
}

}  // namespace game
