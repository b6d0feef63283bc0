/*
 * Binds the two skill lists to their data keys for SkillManager to read.
 */
#include "play/combat/SOSkillManager.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOSkillManager::Fields(FieldSet& f) {
  f("sOSkillInforsCurrent", sOSkillInforsCurrent);
  f("sOSkillInforsChest", sOSkillInforsChest);
}

}  // namespace game
