/*
 * Sets the two entry flags of one scene and leaves its positions alone.
 */
#include "core/save/LoadSceneData.h"

namespace game {

void LoadSceneData::Update(TypeResourcesScenes scene, bool load, bool start) {
  for (SceneInfor& s : sceneInfor) {
    if (s.typeResourcesScenes != scene) continue;
    s.load = load;
    s.start = start;
  }
}

}  // namespace game
