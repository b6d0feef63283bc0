#pragma once
// The mission hook of a drop, a placed pickup or a boss: each entry reports
// its mission kind through the item pool, which puts what the report earned
// into the inventory.
#include <vector>

#include "core/foundation/TypeResourcesDuty.h"
#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"
#include "core/foundation/Singleton.h"
#include "engine/scene/Behaviour.h"
#include "play/items/IDuty.h"

namespace game {
using namespace engine;

class ItemManager;

class ProcessDuty : public Behaviour, public IDuty {
 public:
  struct DutyIn {
    int count = 1;
    TypeResourcesUIItem typeResourcesUIItem = TypeResourcesUIItem::Other;
    TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;  // No_Item: nothing stored
    TypeResourcesDuty typeResourcesDuty = TypeResourcesDuty::No_Duty;               // No_Duty: no mission asked

    void Fields(FieldSet& f);
  };

  std::vector<DutyIn> dutyIns;

  void Fields(FieldSet& f) override;
  // Reports every entry, in order.
  void Execute() override;

 private:
  ServiceLookup<ItemManager> pool_{"item pool"};
};

}  // namespace game
