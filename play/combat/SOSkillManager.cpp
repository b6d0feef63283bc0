#include "play/combat/SOSkillManager.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOSkillInfor::Fields(FieldSet& f) {
  f("typeResourcesItemData", typeResourcesItemData);
  f("skill", skill);
}

void SOSkillManager::Fields(FieldSet& f) {
  f("sOSkillInforsCurrent", sOSkillInforsCurrent);
  f("sOSkillInforsChest", sOSkillInforsChest);
}

}  // namespace game
