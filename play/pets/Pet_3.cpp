/*
 * Passes defense to the hero's hub on equip and 0 on unequip.
 */
#include "play/pets/Pet_3.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/pets/PetPlayer.h"

namespace game {

void Pet_3::Fields(FieldSet& f) { f("defense", defense); }

void Pet_3::OnLoaded(LoadContext& ctx) {
  // At 0.3 a hit of 10 costs 7; 1 is allowed and ignores the whole hit.
  if (defense < 0 || defense > 1) ctx.Error("defense", "must be a share from 0 to 1 of each hit");
}

void Pet_3::Execute() {
  if (PlayerController* hub = PetPlayer(*this, "the bonus")) hub->SetDefense(defense);
}

void Pet_3::Remove() {
  if (PlayerController* hub = PetPlayer(*this, "undoing the bonus")) hub->SetDefense(0);
}

}  // namespace game
