/*
 * Links a bag cell to the inventory. InstanceData fills the cell from its table entry and Attach
 * binds it to panel and tab; HeldHere then finds the cell's element in the store by tab and item,
 * so both must have run before it.
 */
#include "meta/panels/UIChestCell.h"

#include "core/save/DataManager.h"
#include "engine/data/MethodSet.h"
#include "engine/ui/RectTransform.h"
#include "meta/panels/UIChest.h"

namespace game {

// The result points into `data` itself, so use it at once and do not keep it across a change of
// the inventory.
const UIItemData::ElementTypeResourcesItemData* UIChestCell::Held(const UIItemData& data, TypeResourcesUIItem tab,
                                                                 TypeResourcesItemData item) {
  for (const auto& group : data.listItemDatas) {
    if (group.typeResourcesUIItem != tab) continue;
    for (const auto& element : group.elementTypeResourcesItemData)
      if (element.typeResourcesItemData == item) return &element;
    return nullptr;
  }
  return nullptr;
}

void UIChestCell::Methods(MethodSet& m) {
  m("Use", &UIChestCell::Use);
  m("Note", &UIChestCell::Note);
}

void UIChestCell::InstanceData(TypeResourcesItemData typeResources, float s, Sprite* sprite, int,
                               const std::string& t) {
  typeResourcesItemData = typeResources;
  if (UiImage* picture = image.get()) {
    picture->sprite = sprite;
    // The size is multiplied in place: at a scale of 0.5 a width of 100 becomes 50, and a second
    // call would make it 25. Fill a cell once.
    if (RectTransform* rt = picture->rectTransform()) rt->SetSizeDelta(rt->sizeDelta() * s);
  }
  text = t;
}

void UIChestCell::Attach(ABUIItemManager* panel, TypeResourcesUIItem tab) {
  // A panel that is not a UIChest leaves this empty, and Note then does nothing.
  uIChest = dynamic_cast<UIChest*>(panel);
  typeResourcesUIItem = tab;
}

const UIItemData::ElementTypeResourcesItemData* UIChestCell::HeldHere() const {
  DataManager* store = DataManager::Instance();
  return store ? Held(store->uIItemData, typeResourcesUIItem, typeResourcesItemData) : nullptr;
}

void UIChestCell::Note() {
  if (UIChest* panel = uIChest.get()) panel->NoteItem(typeResourcesUIItem, this, image.get(), typeResourcesItemData);
}

}  // namespace game
