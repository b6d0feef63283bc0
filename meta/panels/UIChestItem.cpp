/*
 * Keeps a bag cell's count in step with the slot. SetUIItemManager attaches the cell to its panel,
 * and ActiveItem then copies the held count into the cell and sets its visibility. A press goes to
 * the panel through Use, which afterwards lowers the cell's own copy.
 */
#include "meta/panels/UIChestItem.h"

#include "engine/data/FieldSet.h"
#include "meta/panels/UIChest.h"

namespace game {

void UIChestItem::Fields(FieldSet& f) {
  f("uIChest", uIChest);
  f("typeResourcesUIItem", typeResourcesUIItem);
  f("typeResourcesItemData", typeResourcesItemData);
  f("count", count);
  f("image", image);
  f("textCount", textCount);
  f("text", text);
}

void UIChestItem::SetUIItemManager(ABUIItemManager* iUIItemManager, TypeResourcesUIItem typeResources) {
  Attach(iUIItemManager, typeResources);
  ActiveItem();
}

void UIChestItem::ActiveItem() {
  const auto* held = HeldHere();
  if (held) {
    count = held->count;
    ShowCount();
  }
  gameObject()->SetActive(held != nullptr);
}

void UIChestItem::Use() {
  UIChest* panel = uIChest.get();
  // A true Check means the use is refused, so nothing is taken.
  if (!panel || panel->Check(typeResourcesItemData)) return;
  panel->ExecuteItem(typeResourcesUIItem, typeResourcesItemData, 0, 1);
  count -= 1;
  ShowCount();
  // From a count of 1, one use leaves 0 and hides the cell.
  if (count <= 0) gameObject()->SetActive(false);
}

void UIChestItem::ShowCount() {
  if (Text* label = textCount.get()) label->text = std::to_string(count);
}

}  // namespace game
