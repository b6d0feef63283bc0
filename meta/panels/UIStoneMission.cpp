/*
 * Writes a "held/target" label from the saved inventory. Start draws it once and subscribes
 * SetText to the store's chest event, so later inventory changes redraw it; OnDestroy ends the
 * subscription.
 */
#include "meta/panels/UIStoneMission.h"

#include "core/save/DataManager.h"
#include "engine/data/FieldSet.h"
#include "engine/runtime/Log.h"

namespace game {

void UIStoneMission::Fields(FieldSet& f) {
  f("textLabel", textLabel);
  f("n", n);
}

void UIStoneMission::Start() {
  // Drawn before subscribing, since the event alone would leave the label untouched until the next
  // change.
  SetText(TypeResourcesUIItem::Other);
  DataManager* store = DataManager::Instance();
  if (!store) {
    Log::Error("UIStoneMission on '{}': no save store; the counter stays as it is", gameObject()->name);
    return;
  }
  chestToken_ = store->actionChest.Subscribe(this, [this](TypeResourcesUIItem tab) { SetText(tab); });
  // The token belongs to this store, so OnDestroy uses this reference instead of asking for the
  // instance again.
  subscribed_ = store;
}

void UIStoneMission::OnDestroy() {
  if (DataManager* store = subscribed_.get()) store->actionChest.Unsubscribe(chestToken_);
}

void UIStoneMission::SetText(TypeResourcesUIItem) {
  int stones = 0;
  if (DataManager* store = DataManager::Instance())
    for (const auto& group : store->uIItemData.listItemDatas) {
      if (group.typeResourcesUIItem != TypeResourcesUIItem::Other) continue;
      bool found = false;
      for (const auto& element : group.elementTypeResourcesItemData)
        if (element.typeResourcesItemData == TypeResourcesItemData::ItemStone) {
          stones = element.count;
          found = true;
          break;
        }
      // The first stone entry in a group of kind Other wins; counts are not summed. With no such
      // entry the label reads 0 against the target, "0/3" by default.
      if (found) break;
    }
  if (Text* label = textLabel.get()) label->text = std::to_string(stones) + "/" + std::to_string(n);
}

}  // namespace game
