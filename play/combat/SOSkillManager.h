#pragma once
// The skill pool's table: the first template of each slot, by list
// position, and the skills the inventory can equip into slot 0.
#include <vector>

#include "engine/data/Assets.h"
#include "play/combat/SOSkillInfor.h"

namespace game {
using namespace engine;

class SOSkillManager : public ScriptableObject {
 public:
  std::vector<Ref<SOSkillInfor>> sOSkillInforsCurrent;  // entry j fills slot j at scene start
  std::vector<Ref<SOSkillInfor>> sOSkillInforsChest;    // the skills that can be equipped

  void Fields(FieldSet& f) override;
};

}  // namespace game
