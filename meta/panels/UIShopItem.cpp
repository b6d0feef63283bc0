/*
 * Shows one item for sale and forwards its presses to the shop. InstanceData fills in the item,
 * picture and price; SetUIItemManager then links the shop, colours the price and hides the cell if
 * the item is off sale. Buy asks the shop to check the price before it executes the sale, and
 * Refresh redoes the checks that depend on saved state.
 */
#include "meta/panels/UIShopItem.h"

#include "core/save/DataManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/ui/RectTransform.h"
#include "meta/panels/IBought.h"
#include "meta/panels/UIShop.h"
#include "meta/panels/UIShopItemBought.h"

namespace game {

void UIShopItem::Fields(FieldSet& f) {
  f("uIShop", uIShop);
  f("typeResourcesUIItem", typeResourcesUIItem);
  f("typeResourcesItemData", typeResourcesItemData);
  f("gold", gold);
  f("image", image);
  f("textLabel", textLabel);
  f("text", text);
}

void UIShopItem::Methods(MethodSet& m) {
  m("Buy", &UIShopItem::Buy);
  m("Note", &UIShopItem::Note);
}

void UIShopItem::InstanceData(TypeResourcesItemData typeResources, float s, Sprite* sprite, int go,
                              const std::string& t) {
  typeResourcesItemData = typeResources;
  if (UiImage* picture = image.get()) {
    picture->sprite = sprite;
    // Multiplies the current size, so repeated calls add up: a width of 100 with s at 0.5 becomes
    // 50, then 25.
    if (RectTransform* rt = picture->rectTransform()) rt->SetSizeDelta(rt->sizeDelta() * s);
  }
  text = t;
  gold = go;
  if (Text* label = textLabel.get()) label->text = std::to_string(gold);
}

void UIShopItem::SetUIItemManager(ABUIItemManager* iUIItemManager, TypeResourcesUIItem typeResources) {
  uIShop = dynamic_cast<UIShop*>(iUIItemManager);
  typeResourcesUIItem = typeResources;
  // These two calls read `gold`, typeResourcesItemData and uIShop, so InstanceData has to run
  // before this method and the shop link has to be set above.
  SetItemDefault();
  MissItem();
}

void UIShopItem::SetItemDefault() {
  DataManager* store = DataManager::Instance();
  // Gold equal to the price counts as enough, as in UIShop::Check. Without a store the price keeps
  // the affordable colour.
  const bool tooDear = store && store->uIResourcesData.gold < gold;
  if (Text* label = textLabel.get()) label->color = tooDear ? kTooDear : kAffordable;
}

void UIShopItem::MissItem() {
  // This only hides the cell; a later call does not show it again.
  if (UIShop* shop = uIShop.get(); shop && shop->OffSale(typeResourcesItemData)) gameObject()->SetActive(false);
}

void UIShopItem::SetText(Text* label) { textLabel = label; }

void UIShopItem::Buy() {
  UIShop* shop = uIShop.get();
  if (!shop || !shop->Check(static_cast<float>(gold))) return;
  shop->ExecuteItem(typeResourcesUIItem, typeResourcesItemData, gold, 1);
  // The IBought component is optional and is told only after the shop has carried out the sale.
  if (auto* bought = GetComponent<IBought>()) bought->ExecuteUIItem();
}

void UIShopItem::Note() {
  if (UIShop* shop = uIShop.get()) shop->NoteItem(typeResourcesUIItem, this, image.get(), typeResourcesItemData);
}

void UIShopItem::Refresh() {
  SetItemDefault();
  if (auto* once = GetComponent<UIShopItemBought>()) once->HideWhenHeld();
}

}  // namespace game
