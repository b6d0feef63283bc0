/*
 * Binds the mission table and its scene entries to their data names, and finds the scene entry of
 * a group. The load check uses that same lookup.
 */
#include "meta/missions/SODutyManager.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void NodeScene::Fields(FieldSet& f) {
  f("typeResourcesSceneDuty", typeResourcesSceneDuty);
  f("typeResourcesScenes", typeResourcesScenes);
  f("name", name);
  f("openTypeResourcesDutys", openTypeResourcesDutys);
}

void SODutyManager::Fields(FieldSet& f) {
  f("sODutys", sODutys);
  f("typeResourcesDutys", typeResourcesDutys);
  f("nodeScenes", nodeScenes);
}

// Searches in table order, so of two entries naming one group the earlier wins. The result points
// into nodeScenes and is valid only until that vector changes; callers must handle null.
const NodeScene* SODutyManager::NodeOf(TypeResourcesSceneDuty group) const {
  for (const NodeScene& node : nodeScenes)
    if (node.typeResourcesSceneDuty == group) return &node;
  return nullptr;
}

void SODutyManager::OnLoaded(LoadContext& ctx) {
  for (std::size_t i = 0; i < sODutys.size(); ++i) {
    const SODuty* duty = sODutys[i].get();
    // An empty reference has no group to look up, so it is passed over.
    if (!duty || NodeOf(duty->typeResourcesSceneDuty)) continue;
    ctx.Error("sODutys[" + std::to_string(i) + "]",
              "'" + duty->assetName + "' is listed under group " +
                  std::to_string(static_cast<int>(duty->typeResourcesSceneDuty)) +
                  ", which no entry of nodeScenes names: its row would stay hidden, never claimed, and its items "
                  "never handed back");
  }
}

}  // namespace game
