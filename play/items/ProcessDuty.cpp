/*
 * Forwards the listed entries to the item pool as mission reports. ItemTrigger reaches Execute
 * through IDuty when it credits a drop; without a pool nothing is reported.
 */
#include "play/items/ProcessDuty.h"

#include "engine/data/FieldSet.h"
#include "play/items/ItemManager.h"

namespace game {

void ProcessDuty::DutyIn::Fields(FieldSet& f) {
  f("count", count);
  f("typeResourcesUIItem", typeResourcesUIItem);
  f("typeResourcesItemData", typeResourcesItemData);
  f("typeResourcesDuty", typeResourcesDuty);
}

void ProcessDuty::Fields(FieldSet& f) { f("dutyIns", dutyIns); }

void ProcessDuty::Execute() {
  ItemManager* pool = pool_.Get(*this, "mission report");
  if (!pool) return;
  for (const DutyIn& in : dutyIns)
    pool->GetItemDuty(in.typeResourcesUIItem, in.typeResourcesDuty, in.count, in.typeResourcesItemData);
}

}  // namespace game
