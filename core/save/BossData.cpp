/*
 * Keeps the scene list free of duplicates by a linear search before each append.
 */
#include "core/save/BossData.h"

#include <algorithm>

namespace game {

void BossData::Add(TypeResourcesScenes scene) {
  if (std::find(typeResourcesScenes.begin(), typeResourcesScenes.end(), scene) == typeResourcesScenes.end()) {
    typeResourcesScenes.push_back(scene);
  }
}

}  // namespace game
