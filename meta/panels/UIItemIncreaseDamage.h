#pragma once
// A consumable's effect: raises the player's damage multiplier by RateDamage.
#include "meta/panels/UIItemFunction.h"

namespace game {

class UIItemIncreaseDamage : public UIItemFunction {
 public:
  float RateDamage = 0;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Execute() override { Apply(TypeResourcesItem::Damage, RateDamage); }
};

}  // namespace game
