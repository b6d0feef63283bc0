/*
 * Fills the pool's slots from a table asset and swaps the cast skill on request. OnLoaded checks
 * that the slots and pool records suffice; Awake sets up the base pool and then runs InitSkill,
 * which copies the equippable skills into skillInfors and the first templates into objects.
 * SetSkill searches those rows, so it depends on InitSkill having run.
 */
#include "play/combat/SkillManager.h"

#include <algorithm>
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void SkillManager::SkillInfor::Fields(FieldSet& f) {
  f("typeResourcesItemData", typeResourcesItemData);
  f("skill", skill);
}

void SkillManager::Fields(FieldSet& f) {
  ObjectManager<SkillManager>::Fields(f);
  f("skillManager", skillManager);
  f("skillInfors", skillInfors);
}

void SkillManager::OnLoaded(LoadContext& ctx) {
  if (objectsOld.size() < objects.size())
    ctx.Error("objectsOld", "has " + std::to_string(objectsOld.size()) + " pool records for " +
                                std::to_string(objects.size()) + " slots of objects; every slot needs its record");
  if (!skillManager) {
    ctx.Error("skillManager", "names no SOSkillManager, so no slot gets its skill");
    return;
  }
  // The table replaces templates in place, so every slot it names must be authored.
  const std::size_t slots = skillManager->sOSkillInforsCurrent.size();
  // More slots than table entries is fine: with 9 slots and 7 entries, the last two keep their
  // authored templates.
  if (objects.size() < slots)
    ctx.Error("objects", "has " + std::to_string(objects.size()) + " slots but '" + skillManager->assetName +
                             "' fills " + std::to_string(slots) +
                             " (sOSkillInforsCurrent); the table replaces slots, it never adds them");
}

void SkillManager::Awake() {
  ObjectManager<SkillManager>::Awake();
  InitSkill();
}

void SkillManager::InitSkill() {
  if (!skillManager) return;
  const auto& chest = skillManager->sOSkillInforsChest;
  // Rows match the chest list index by index, and whatever the list held before is dropped. A null
  // entry leaves a default row.
  skillInfors.assign(chest.size(), SkillInfor{});
  for (std::size_t k = 0; k < chest.size(); ++k)
    if (const SOSkillInfor* infor = chest[k].get()) skillInfors[k] = {infor->typeResourcesItemData, infor->skill};
  // A null entry here leaves that slot's authored template in place.
  const auto& current = skillManager->sOSkillInforsCurrent;
  // The load check keeps the slots at least as many; min() guards a list changed since.
  for (std::size_t j = 0; j < std::min(current.size(), objects.size()); ++j)
    if (const SOSkillInfor* infor = current[j].get()) objects[j] = infor->skill;
}

void SkillManager::SetSkill(TypeResourcesItemData typeResources) {
  auto row = std::find_if(skillInfors.begin(), skillInfors.end(),
                          [&](const SkillInfor& r) { return r.typeResourcesItemData == typeResources; });
  // The empty test guards the index below, since a pool without slots has no slot 0 to replace.
  if (row == skillInfors.end() || objects.empty()) return;
  objects[kSlotCast] = row->skill;
  // A cast object of the old skill still on screen goes too.
  ClearObjectsOld(kSlotCast);
}

}  // namespace game
