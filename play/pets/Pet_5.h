#pragma once
// A pet that gives the hero mana: every timeRecoverMana seconds it plays its skill
// clip and, timeGetMana seconds later, credits rateMana of the maximum.
#include "play/pets/PetRecovery.h"

namespace game {

class Pet_5 : public PetRecovery {
 public:
  Pet_5() : PetRecovery(TypeResourcesItem::Mana) {}
  void Fields(FieldSet& f) override;
};

}  // namespace game
