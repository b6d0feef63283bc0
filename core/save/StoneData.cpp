/*
 * Keeps the removed objects grouped by scene. The outer Add and Sub look up the scene's entry and
 * pass the id on to that entry's own Add or Remove, so these calls never create a second entry for
 * a scene.
 */
#include "core/save/StoneData.h"

#include <algorithm>

namespace game {

void StoneData::StoneScene::Add(std::int32_t objectId, std::int64_t returnTime) {
  id.push_back({objectId, returnTime});
}

void StoneData::StoneScene::Remove(std::int32_t objectId) {
  // With an id listed twice, at times 50 and 90 in that order, the 50 goes and the 90 stays; an
  // unknown id changes nothing.
  auto it = std::find_if(id.begin(), id.end(), [&](const TimeAndID& t) { return t.id == objectId; });
  if (it != id.end()) id.erase(it);
}

void StoneData::Add(std::int32_t objectId, TypeResourcesScenes scene, std::int64_t returnTime) {
  auto it = std::find_if(stoneScenes.begin(), stoneScenes.end(),
                         [&](const StoneScene& s) { return s.typeResourcesScenes == scene; });
  if (it == stoneScenes.end()) {
    // The braces follow the member order of StoneScene: the list with its first entry, then the
    // scene.
    stoneScenes.push_back(StoneScene{{{objectId, returnTime}}, scene});
  } else {
    it->Add(objectId, returnTime);
  }
}

void StoneData::Sub(std::int32_t objectId, TypeResourcesScenes scene) {
  auto it = std::find_if(stoneScenes.begin(), stoneScenes.end(),
                         [&](const StoneScene& s) { return s.typeResourcesScenes == scene; });
  if (it != stoneScenes.end()) it->Remove(objectId);
}

}  // namespace game
