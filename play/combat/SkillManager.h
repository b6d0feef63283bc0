#pragma once
// The gameplay scene's pool of skill objects: slot 0 the equipped cast
// skill, 1 to 6 the hero's combo hits, 7 and 8 the bosses' skill objects.
// At creation it takes the first template of each slot from its table
// asset; equipping a skill swaps the template of slot 0 and drops the
// objects made from the old one. Objects go back to the pool by being
// deactivated by whoever uses them.
#include <vector>

#include "core/foundation/ObjectManager.h"
#include "play/combat/SOSkillManager.h"

namespace game {
using namespace engine;

class SkillManager : public ObjectManager<SkillManager> {
 public:
  static constexpr int kSlotCast = 0;  // the equipped skill's slot

  // One skill the inventory can equip.
  struct SkillInfor {
    TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
    Ref<GameObject> skill;

    void Fields(FieldSet& f);
  };

  Ref<SOSkillManager> skillManager;
  std::vector<SkillInfor> skillInfors;  // one row per equippable skill of the table, filled at creation

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;

  // Fills the rows from the table's equippable skills, then replaces the
  // first templates of the slots the table names; it never adds a slot.
  void InitSkill();
  // The first row of that item becomes slot 0's template, and every object
  // made from slot 0 is destroyed, even when the skill was equipped already.
  // An item without a row changes nothing.
  void SetSkill(TypeResourcesItemData typeResources);
};

}  // namespace game
