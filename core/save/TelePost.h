#pragma once
// The teleport posts reached, one per scene; stored under Key_TelePost + slot.
#include <vector>

#include "core/save/PositionPlayer.h"

namespace game {

struct TelePost {
  bool move = false;  // the next scene start is an arrival by teleport
  std::vector<PositionPlayer> telePostElements{
      PositionPlayer{TypeResourcesScenes::_Sample, {30.5f, -3.45f}, 1}};

  // Moves the scene's post (its direction stays), or appends a post facing right.
  void Add(TypeResourcesScenes scene, engine::Vector2 position);
  void SetMove(bool m) { move = m; }

  template <typename F>
  void Fields(F& f) {
    f("move", move);
    f("telePostElements", telePostElements);
  }
};

}  // namespace game
