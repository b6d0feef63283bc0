#pragma once
// A consumable's effect: restores RateMana times the player's maximum mana.
#include "meta/panels/UIItemFunction.h"

namespace game {

class UIItemRecoverMana : public UIItemFunction {
 public:
  float RateMana = 0;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Execute() override { Apply(TypeResourcesItem::Mana, RateMana); }
};

}  // namespace game
