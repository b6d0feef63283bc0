#pragma once
// A pet in the bag: "Equip" puts it beside the hero, "Remove" (tinted red,
// on the equipped pet) sends it away.
#include "meta/panels/UIChestEquip.h"

namespace game {

class UIChestPet : public UIChestEquip {
 public:
  static constexpr Color kRemoveTint{1, 0, 0, 1};
  static constexpr Color kEquipTint{1, 1, 1, 1};

  void UpdateUse() override;
  void Use() override;
};

}  // namespace game
