#pragma once
// A skill in the bag: "Use" makes it the cast skill; the chosen one reads
// "Used", greyed, and a press on it does nothing.
#include "meta/panels/UIChestEquip.h"

namespace game {

class UIChestSkill : public UIChestEquip {
 public:
  static constexpr Color kUsedTint{0.5f, 0.5f, 0.5f, 1};
  static constexpr Color kUseTint{1, 1, 1, 1};

  void UpdateUse() override;
  void Use() override;
};

}  // namespace game
