/*
 * Passes speedAttack to the hero's hub on equip and 0 on unequip.
 */
#include "play/pets/Pet_2.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/pets/PetPlayer.h"

namespace game {

void Pet_2::Fields(FieldSet& f) { f("speedAttack", speedAttack); }

// At 0.25 a gap of 1 s becomes 0.75 s; at 1 no gap would be left, so 1 itself is refused.
void Pet_2::OnLoaded(LoadContext& ctx) {
  // The least gap between hits is shortened by that share.
  if (speedAttack < 0 || speedAttack >= 1) ctx.Error("speedAttack", "must be from 0 up to, not including, 1");
}

void Pet_2::Execute() {
  if (PlayerController* hub = PetPlayer(*this, "the bonus")) hub->SetSpeedAttack(speedAttack);
}

void Pet_2::Remove() {
  if (PlayerController* hub = PetPlayer(*this, "undoing the bonus")) hub->SetSpeedAttack(0);
}

}  // namespace game
