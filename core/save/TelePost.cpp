/*
 * Keeps one teleport post per scene by searching before it appends, so reaching a scene's post
 * again overwrites the position and adds no duplicate.
 */
#include "core/save/TelePost.h"

#include <algorithm>

namespace game {

void TelePost::Add(TypeResourcesScenes scene, engine::Vector2 position) {
  auto it = std::find_if(telePostElements.begin(), telePostElements.end(),
                         [&](const PositionPlayer& p) { return p.typeResourcesScenes == scene; });
  if (it == telePostElements.end()) {
    telePostElements.push_back({scene, position, 1});
  } else {
    it->position = position;
  }
}

}  // namespace game
