#pragma once
// A pet that heals the hero: every timeRecoverHP seconds it plays its skill
// clip and, timeGetHP seconds later, credits rateHP of the maximum.
#include "play/pets/PetRecovery.h"

namespace game {

class Pet_4 : public PetRecovery {
 public:
  Pet_4() : PetRecovery(TypeResourcesItem::HP) {}
  void Fields(FieldSet& f) override;
};

}  // namespace game
