#pragma once
// The on-screen resource counters and bars of a gameplay scene: the gold
// counter and the health and mana bars. Everything that gains gold hands the
// gain here, and this is where the new gold total is stored. Spending does
// not pass through here: the shop stores its own total and then sets the
// counter.
#include <vector>

#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesItem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class DataManager;

// A counter: the shown value and the label that shows it.
struct UIItem {
  TypeResourcesItem typeResourcesItem = TypeResourcesItem::No_Item;
  int count = 0;  // the shown value
  Ref<Text> text;

  void Fields(FieldSet& f);
  // Adds n (stopping at the int limits) and shows the value.
  void UpdateResources(int n);
  void SetResources(int n);

 private:
  void Show();
};

// A bar, taking fractions from 0 to 1.
struct UIItemSlider {
  TypeResourcesItem typeResourcesItem = TypeResourcesItem::No_Item;
  Ref<Slider> sliderCount;

  void Fields(FieldSet& f);
  void UpdateResources(float n);
};

class ResourcesUIManager : public Singleton<ResourcesUIManager> {
 public:
  std::vector<UIItem> uIItems;
  std::vector<UIItemSlider> uIItemSliders;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  void Awake() override { Singleton<ResourcesUIManager>::Awake(); }
  // Every creation step has run, so the store has loaded the resources.
  void Start() override { LoadData(); }

  // The gold counter shows the stored gold.
  void LoadData();
  // count below 0: the first bar of the kind takes countSiler; otherwise the
  // first counter of the kind shows count (a purchase leaving 0 gold shows 0).
  void SetResourcesItem(TypeResourcesItem typeResourcesItem, int count, float countSiler);
  // count 0 or below: the first bar of the kind takes countSiler; otherwise
  // the first counter of the kind adds count and the store keeps the stored
  // gold plus count. A kind without a cell changes nothing.
  void UpDateResourcesItem(TypeResourcesItem typeResourcesItem, int count, float countSiler);

 private:
  UIItem* CounterOf(TypeResourcesItem typeResourcesItem);
  UIItemSlider* BarOf(TypeResourcesItem typeResourcesItem);
  void SetBar(TypeResourcesItem typeResourcesItem, float value);

  ServiceLookup<DataManager> store_{"save store"};
};

}  // namespace game
