/*
 * Adds and takes inventory items in two lookups, first the tab's group and then the item's entry
 * inside it. AddItem creates whichever level is missing, while SubItem removes levels as they run
 * out, so it leaves no empty group behind.
 */
#include "core/save/UIItemData.h"

#include <algorithm>

namespace game {

void UIItemData::AddItem(TypeResourcesUIItem tab, TypeResourcesItemData item, std::int32_t count) {
  auto group = std::find_if(listItemDatas.begin(), listItemDatas.end(),
                            [&](const ListItemData& g) { return g.typeResourcesUIItem == tab; });
  // Inserting may reallocate the vector and invalidate the old iterator, so group is taken again
  // from the insert's result.
  if (group == listItemDatas.end()) group = listItemDatas.insert(listItemDatas.end(), ListItemData{tab, {}});
  auto& entries = group->elementTypeResourcesItemData;
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const ElementTypeResourcesItemData& e) { return e.typeResourcesItemData == item; });
  if (entry == entries.end()) {
    entries.push_back({item, count});
  } else {
    entry->count += count;
  }
}

void UIItemData::SubItem(TypeResourcesUIItem tab, TypeResourcesItemData item, std::int32_t count) {
  auto group = std::find_if(listItemDatas.begin(), listItemDatas.end(),
                            [&](const ListItemData& g) { return g.typeResourcesUIItem == tab; });
  if (group == listItemDatas.end()) return;
  auto& entries = group->elementTypeResourcesItemData;
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const ElementTypeResourcesItemData& e) { return e.typeResourcesItemData == item; });
  if (entry == entries.end()) return;
  entry->count -= count;
  // Taking 3 from a count of 3 gives 0 and drops the entry; taking 5 does the same, and the 2 too
  // many are not reported.
  if (entry->count <= 0) entries.erase(entry);
  // This comes last because entries refers into the group being erased.
  if (entries.empty()) listItemDatas.erase(group);
}

}  // namespace game
