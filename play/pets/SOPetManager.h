#pragma once
// The table of every pet, in the order the pet service makes them.
#include <vector>

#include "engine/data/Assets.h"
#include "play/pets/SOPet.h"

namespace game {
using namespace engine;

class SOPetManager : public ScriptableObject {
 public:
  std::vector<Ref<SOPet>> sOPets;

  void Fields(FieldSet& f) override;
};

}  // namespace game
