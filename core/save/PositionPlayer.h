#pragma once
// A place in a scene: the checkpoint record (Key_PositionPlayer + slot) and
// the element of the teleport-post record.
#include "core/foundation/TypeResourcesScenes.h"
#include "engine/runtime/Math.h"

namespace game {

struct PositionPlayer {
  TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::_Sample;
  engine::Vector2 position{-4.0f, -2.2f};
  float direction = 1;  // facing: 1 right, -1 left

  template <typename F>
  void Fields(F& f) {
    f("typeResourcesScenes", typeResourcesScenes);
    f("position", position);
    f("direction", direction);
  }
};

}  // namespace game
