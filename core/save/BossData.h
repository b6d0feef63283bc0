#pragma once
// A set of scenes kept as a list: the scenes whose boss is beaten
// (Key_BossData + slot) and the scenes whose missions are open
// (Key_DutyScene + slot).
#include <vector>

#include "core/foundation/TypeResourcesScenes.h"

namespace game {

struct BossData {
  std::vector<TypeResourcesScenes> typeResourcesScenes;

  // Appends the scene unless it is listed already.
  void Add(TypeResourcesScenes scene);

  template <typename F>
  void Fields(F& f) {
    f("typeResourcesScenes", typeResourcesScenes);
  }
};

}  // namespace game
