#pragma once
// The mission table: every mission in table order (every search goes through
// it so), the kinds a slot without missions is given, and the scenes.
#include <vector>

#include "core/foundation/TypeResourcesDuty.h"
#include "engine/data/Assets.h"
#include "meta/missions/NodeScene.h"
#include "meta/missions/SODuty.h"

namespace game {
using namespace engine;

class SODutyManager : public ScriptableObject {
 public:
  std::vector<Ref<SODuty>> sODutys;
  std::vector<TypeResourcesDuty> typeResourcesDutys;  // seeded on a slot without missions
  std::vector<NodeScene> nodeScenes;

  // The first scene entry naming `group`, or none.
  const NodeScene* NodeOf(TypeResourcesSceneDuty group) const;

  void Fields(FieldSet& f) override;
  // A mission whose group no scene names would get a row no one could open:
  // never claimed, its collected items never handed back.
  void OnLoaded(LoadContext& ctx) override;
};

}  // namespace game
