#pragma once
// One tab's table, shared by the bag and the shop: its entries in display
// order, the bag's rules, and the items the shop does not offer.
#include <vector>

#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"
#include "engine/data/Assets.h"
#include "meta/panels/SOShopItem.h"
#include "meta/panels/TypeItemMiss.h"

namespace game {
using namespace engine;

class SOShopManager : public ScriptableObject {
 public:
  TypeResourcesUIItem typeResourcesUIItem = TypeResourcesUIItem::No_UI;
  std::vector<Ref<SOShopItem>> sOShopItems;
  std::vector<TypeItemMiss> typeItemMissAll;
  std::vector<TypeResourcesItemData> typeResourcesItemDatas;  // not for sale

  // The first entry of `item`, or none.
  SOShopItem* EntryOf(TypeResourcesItemData item) const;
  bool OffSale(TypeResourcesItemData item) const;

  void Fields(FieldSet& f) override;
};

}  // namespace game
