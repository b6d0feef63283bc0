#pragma once
// One mission: what it counts (a kind, collected items of one inventory
// entry or a beaten boss), its target, its rewards and its marker in the
// panel. A mission is known by its kind and target together. The progress
// of a saved mission lives here while the scene runs: set from the save at
// every scene start, written back through the store.
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/TypeResourcesDuty.h"
#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesSceneDuty.h"
#include "engine/data/Assets.h"
#include "engine/locale/LocalizedString.h"
#include "meta/missions/DutyItemInfor.h"

namespace game {
using namespace engine;

class SODuty : public ScriptableObject {
 public:
  TypeResourcesSceneDuty typeResourcesSceneDuty = TypeResourcesSceneDuty::No_Scene;  // its group in the panel
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;     // taken back at the last claim
  TypeResourcesDuty typeResourcesDuty = TypeResourcesDuty::No_Duty;
  Ref<Sprite> sprite;             // the details view's marker
  Vector2 size{15, 15};           // the marker's size
  Vector2 positionX{0, -5};       // the marker's anchored position
  std::string text;               // notes for the author, never shown
  std::string description;
  std::vector<DutyItemInfor> dutyItemInfors;  // paid in order
  std::int32_t process = 0;         // the target
  std::int32_t processCurrent = 0;  // the progress while the scene runs
  LocalizedString localizedString;

  bool Finished() const { return processCurrent >= process; }

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
};

}  // namespace game
