#pragma once
// A consumable's effect: restores RateHp times the player's maximum health.
#include "meta/panels/UIItemFunction.h"

namespace game {

class UIItemRecoverHP : public UIItemFunction {
 public:
  float RateHp = 0;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Execute() override { Apply(TypeResourcesItem::HP, RateHp); }
};

}  // namespace game
