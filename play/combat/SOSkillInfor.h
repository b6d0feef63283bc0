#pragma once
// One equippable skill: its inventory item and the template of the object
// the skill pool makes when the hero casts it.
#include "core/foundation/TypeResourcesItemData.h"
#include "engine/data/Assets.h"

namespace game {
using namespace engine;

class SOSkillInfor : public ScriptableObject {
 public:
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
  Ref<GameObject> skill;

  void Fields(FieldSet& f) override;
};

}  // namespace game
