#pragma once
// A pet whose power is a damage reduction: that share of every hit on the hero is ignored.
// Unequipping sets it back to 0.
#include "engine/scene/Behaviour.h"
#include "play/pets/IPet.h"

namespace game {
using namespace engine;

class Pet_3 : public Behaviour, public IPet {
 public:
  float defense = 0;  // share of each hit ignored

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Execute() override;
  void Remove() override;
};

}  // namespace game
