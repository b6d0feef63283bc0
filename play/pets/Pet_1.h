#pragma once
// A pet whose power is a move-speed bonus: the run plays faster and the hero runs at 1 + speedMove.
// Unequipping sets it back to 0.
#include "engine/scene/Behaviour.h"
#include "play/pets/IPet.h"

namespace game {
using namespace engine;

class Pet_1 : public Behaviour, public IPet {
 public:
  float speedMove = 0;  // run bonus

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Execute() override;
  void Remove() override;
};

}  // namespace game
