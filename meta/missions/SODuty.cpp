/*
 * Binds a mission and its rewards to their data names and reports numbers that would break the
 * claim logic when the mission is loaded.
 */
#include "meta/missions/SODuty.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void DutyItemInfor::Fields(FieldSet& f) {
  f("typeResourcesUIItem", typeResourcesUIItem);
  f("typeResourcesItemData", typeResourcesItemData);
  f("sprite", sprite);
  f("size", size);
  f("count", count);
}

void SODuty::Fields(FieldSet& f) {
  f("typeResourcesSceneDuty", typeResourcesSceneDuty);
  f("typeResourcesItemData", typeResourcesItemData);
  f("typeResourcesDuty", typeResourcesDuty);
  f("sprite", sprite);
  f("size", size);
  f("positionX", positionX);
  f("text", text);
  f("description", description);
  f("dutyItemInfors", dutyItemInfors);
  f("process", process);
  f("processCurrent", processCurrent);
  f("localizedString", localizedString);
}

void SODuty::OnLoaded(LoadContext& ctx) {
  // Finished() compares with >=, so a target of 0 with the starting progress of 0 gives 0 >= 0,
  // true at once.
  if (process < 1) ctx.Error("process", "the target must be 1 or more, or the mission is finished before it starts");
  // The index goes into the reported path: a bad second reward is named dutyItemInfors[1].count.
  for (std::size_t i = 0; i < dutyItemInfors.size(); ++i)
    if (dutyItemInfors[i].count < 1)
      ctx.Error("dutyItemInfors[" + std::to_string(i) + "].count", "a reward pays 1 or more");
}

}  // namespace game
