#pragma once
// A pet whose power is a attack-speed bonus: hits play faster and may follow sooner.
// Unequipping sets it back to 0.
#include "engine/scene/Behaviour.h"
#include "play/pets/IPet.h"

namespace game {
using namespace engine;

class Pet_2 : public Behaviour, public IPet {
 public:
  float speedAttack = 0;  // attack bonus

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Execute() override;
  void Remove() override;
};

}  // namespace game
