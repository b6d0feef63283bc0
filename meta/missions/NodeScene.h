#pragma once
// A scene as the missions see it: the panel group it names, with its title,
// and the missions its first entry in a slot opens.
#include <string>
#include <vector>

#include "core/foundation/TypeResourcesSceneDuty.h"
#include "core/foundation/TypeResourcesScenes.h"
#include "engine/scene/Object.h"

namespace engine {
class FieldSet;
}

namespace game {
using namespace engine;

class SODuty;

struct NodeScene {
  TypeResourcesSceneDuty typeResourcesSceneDuty = TypeResourcesSceneDuty::No_Scene;
  TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::No_Scene;
  std::string name;  // the group's title
  std::vector<Ref<SODuty>> openTypeResourcesDutys;

  void Fields(FieldSet& f);
};

}  // namespace game
