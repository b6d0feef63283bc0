#pragma once
// The configuration asset of one pet: its item and template.
#include "engine/data/Assets.h"
#include "play/pets/TypePet.h"

namespace game {
using namespace engine;

class SOPet : public ScriptableObject {
 public:
  TypePet typePet;

  void Fields(FieldSet& f) override;
};

}  // namespace game
