#pragma once
// The inventory of one slot, grouped by tab; stored under Key_Item + slot.
#include <cstdint>
#include <vector>

#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"

namespace game {

struct UIItemData {
  struct ElementTypeResourcesItemData {
    TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
    std::int32_t count = 0;

    template <typename F>
    void Fields(F& f) {
      f("typeResourcesItemData", typeResourcesItemData);
      f("count", count);
    }
  };

  struct ListItemData {
    TypeResourcesUIItem typeResourcesUIItem = TypeResourcesUIItem::No_UI;
    std::vector<ElementTypeResourcesItemData> elementTypeResourcesItemData;

    template <typename F>
    void Fields(F& f) {
      f("typeResourcesUIItem", typeResourcesUIItem);
      f("elementTypeResourcesItemData", elementTypeResourcesItemData);
    }
  };

  std::vector<ListItemData> listItemDatas{
      {TypeResourcesUIItem::Skill, {{TypeResourcesItemData::Skill_1, 1}}}};

  // Adds `count` (of either sign) to the item in the tab, creating the tab's
  // group and the entry at the end when missing.
  void AddItem(TypeResourcesUIItem tab, TypeResourcesItemData item, std::int32_t count);
  // Takes `count` from the item; an entry at 0 or less goes, and so does a
  // group left empty. Nothing happens when the tab or the item is missing.
  void SubItem(TypeResourcesUIItem tab, TypeResourcesItemData item, std::int32_t count);

  template <typename F>
  void Fields(F& f) {
    f("listItemDatas", listItemDatas);
  }
};

}  // namespace game
