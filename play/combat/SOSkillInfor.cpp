/*
 * Binds the asset's data keys to the item and its template.
 */
#include "play/combat/SOSkillInfor.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOSkillInfor::Fields(FieldSet& f) {
  f("typeResourcesItemData", typeResourcesItemData);
  f("skill", skill);
}

}  // namespace game
