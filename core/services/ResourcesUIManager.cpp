/*
 * Routes a resource change to either a number label or a bar, with the count argument choosing
 * between them. Callers pass a kind, a count and a fraction; the count picks the path and the
 * other value is ignored. Gains also write a new gold total to the save store, while plain sets
 * touch the display alone.
 */
#include "core/services/ResourcesUIManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/save/DataManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

namespace {
// a + b, held at the int limits instead of wrapping round.
int SaturatingAdd(int a, int b) {
  // The sum is taken in 64 bits because int overflow is undefined. 2147483600 + 100 gives
  // 2147483700, which is then held at 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}
}  // namespace

void UIItem::Fields(FieldSet& f) {
  f("typeResourcesItem", typeResourcesItem);
  f("count", count);
  f("text", text);
}

void UIItem::UpdateResources(int n) {
  count = SaturatingAdd(count, n);
  Show();
}

void UIItem::SetResources(int n) {
  count = n;
  Show();
}

void UIItem::Show() {
  // Without a label the count is still kept, so later additions start from the right value.
  if (Text* label = text.get()) label->text = std::to_string(count);
}

void UIItemSlider::Fields(FieldSet& f) {
  f("typeResourcesItem", typeResourcesItem);
  f("sliderCount", sliderCount);
}

void UIItemSlider::UpdateResources(float n) {
  if (Slider* slider = sliderCount.get()) slider->SetValue(n);
}

void ResourcesUIManager::Fields(FieldSet& f) {
  f("uIItems", uIItems);
  f("uIItemSliders", uIItemSliders);
}

void ResourcesUIManager::OnLoaded(LoadContext& ctx) {
  for (std::size_t i = 0; i < uIItems.size(); ++i)
    if (!uIItems[i].text) ctx.Error("uIItems[" + std::to_string(i) + "].text", "names no label, so the counter never shows");
  for (std::size_t i = 0; i < uIItemSliders.size(); ++i)
    if (!uIItemSliders[i].sliderCount)
      ctx.Error("uIItemSliders[" + std::to_string(i) + "].sliderCount", "names no slider, so the bar never shows");
}

void ResourcesUIManager::LoadData() {
  DataManager* store = store_.Get(*this, "showing the stored gold");
  if (!store) return;
  // The count is passed even when it is 0, which takes the counter path and shows 0; the fraction
  // 0 is not used there.
  SetResourcesItem(TypeResourcesItem::Gold, store->uIResourcesData.gold, 0);
}

void ResourcesUIManager::SetResourcesItem(TypeResourcesItem typeResourcesItem, int count, float countSiler) {
  // Zero counts as a value here, unlike in UpDateResourcesItem: (Gold, 0, 0.5) sets the counter to
  // 0, whereas the same call there sends 0.5 to the bar.
  if (count < 0) return SetBar(typeResourcesItem, countSiler);
  if (UIItem* counter = CounterOf(typeResourcesItem)) counter->SetResources(count);
}

void ResourcesUIManager::UpDateResourcesItem(TypeResourcesItem typeResourcesItem, int count, float countSiler) {
  if (count <= 0) return SetBar(typeResourcesItem, countSiler);
  UIItem* counter = CounterOf(typeResourcesItem);
  if (!counter) return;
  // The label grows from its shown count and the store from its own gold, so the two agree only if
  // they matched before. With both at 120, a gain of 30 leaves 150 in each.
  counter->UpdateResources(count);
  DataManager* store = store_.Get(*this, "storing the gold gained");
  if (!store) return;
  // -1 keeps health, mana and damage as stored.
  store->SaveDataUIResources(SaturatingAdd(store->uIResourcesData.gold, count), -1, -1, -1);
}

UIItem* ResourcesUIManager::CounterOf(TypeResourcesItem typeResourcesItem) {
  auto it = std::find_if(uIItems.begin(), uIItems.end(),
                         [&](const UIItem& c) { return c.typeResourcesItem == typeResourcesItem; });
  // The pointer leads into the vector itself, so it must not be held across a change to the list.
  return it == uIItems.end() ? nullptr : &*it;
}

UIItemSlider* ResourcesUIManager::BarOf(TypeResourcesItem typeResourcesItem) {
  auto it = std::find_if(uIItemSliders.begin(), uIItemSliders.end(),
                         [&](const UIItemSlider& b) { return b.typeResourcesItem == typeResourcesItem; });
  return it == uIItemSliders.end() ? nullptr : &*it;
}

void ResourcesUIManager::SetBar(TypeResourcesItem typeResourcesItem, float value) {
  if (UIItemSlider* bar = BarOf(typeResourcesItem)) bar->UpdateResources(value);
}

}  // namespace game
