#pragma once
// The gold shop: every entry of its tabs is a cell with a picture and a
// price; a cell's buy button pays the price and adds one to the inventory.
// The shop keeps its tab between visits and re-reads the gold whenever it
// is shown or gold is earned elsewhere.
#include <cstdint>

#include "engine/runtime/Event.h"
#include "meta/panels/ABUIItemManager.h"

namespace game {
using namespace engine;

class DataManager;

class UIShop : public ABUIItemManager {
 public:
  std::int32_t goldData = 0;  // valid while the shop is shown

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void Start() override;
  // Refreshes instead of going back to the first tab.
  void OnEnable() override;
  void OnDestroy() override;

  void UpdateItem();
  bool Check(float n) override;
  void ExecuteItem(TypeResourcesUIItem typeResources, TypeResourcesItemData typeResourcesItemData, int gold,
                   int count) override;
  // Not a question the shop answers: throws.
  bool Check(TypeResourcesItemData typeResourcesItemData) override;
  void ActiveUIGameObjectShop(bool active);

  bool Shown() const { return gameObject()->activeInHierarchy(); }
  // Some tab's table keeps the item off sale.
  bool OffSale(TypeResourcesItemData item) const;

 private:
  EventToken shopToken_ = 0;
  Ref<DataManager> subscribed_;
};

}  // namespace game
