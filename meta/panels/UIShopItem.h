#pragma once
// A cell of the shop: the item's picture and its price, red while the gold
// held does not reach it; its buy button pays and adds one to the inventory.
#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "meta/panels/IUIItem.h"

namespace game {
using namespace engine;

class UIShop;

class UIShopItem : public Behaviour, public IUIItem {
 public:
  static constexpr Color kTooDear{1, 0, 0, 1};
  static constexpr Color kAffordable{0, 0, 0, 1};

  Ref<UIShop> uIShop;
  TypeResourcesUIItem typeResourcesUIItem = TypeResourcesUIItem::No_UI;
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
  std::int32_t gold = 0;  // the price
  Ref<UiImage> image;
  Ref<Text> textLabel;  // the price
  std::string text;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;

  void InstanceData(TypeResourcesItemData typeResources, float s, Sprite* sprite, int go,
                    const std::string& t) override;
  void SetUIItemManager(ABUIItemManager* iUIItemManager, TypeResourcesUIItem typeResources) override;
  void SetItemDefault();
  void MissItem();
  void SetText(Text* label);
  void Buy();
  void Note();
  // The price colour, and a once-owned cell hidden when the slot holds it.
  void Refresh();
};

}  // namespace game
