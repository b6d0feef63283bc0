#pragma once
// A consumable or material in the bag, with its count; shown while the slot
// holds it. Using it takes one, unless the bag refuses it.
#include <cstdint>

#include "engine/ui/Text.h"
#include "meta/panels/UIChestCell.h"

namespace game {
using namespace engine;

class UIChestItem : public UIChestCell {
 public:
  std::int32_t count = 0;  // the count shown
  Ref<Text> textCount;

  void Fields(FieldSet& f) override;
  void SetUIItemManager(ABUIItemManager* iUIItemManager, TypeResourcesUIItem typeResources) override;
  void ActiveItem() override;
  void Use() override;

 private:
  void ShowCount();
};

}  // namespace game
