#pragma once
// How the player enters each scene through its exits; stored under
// Key_LoadScene + slot.
#include <vector>

#include "core/foundation/TypeResourcesScenes.h"
#include "engine/runtime/Math.h"

namespace game {

struct LoadSceneData {
  struct SceneInfor {
    bool load = false;   // the next start of this scene places the player at one of its sides
    bool start = false;  // at the start side when true, else at the end side
    TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::No_Scene;
    engine::Vector2 positionStart;
    engine::Vector2 positionEnd;

    template <typename F>
    void Fields(F& f) {
      f("load", load);
      f("start", start);
      f("typeResourcesScenes", typeResourcesScenes);
      f("positionStart", positionStart);
      f("positionEnd", positionEnd);
    }
  };

  std::vector<SceneInfor> sceneInfor{
      {false, false, TypeResourcesScenes::_Sample, {0, 0}, {51, -3}},
      {false, false, TypeResourcesScenes::Valley, {-7, -1.9f}, {259.5f, 6.3f}},
      {false, false, TypeResourcesScenes::Castle, {-3, -0.9f}, {115, 7.5f}},
      {false, false, TypeResourcesScenes::Forest, {-6.5f, 0}, {269.5f, 0}},
      {false, false, TypeResourcesScenes::Swamp, {-7, 0.5f}, {312.5f, -35}},
      {false, false, TypeResourcesScenes::Cave, {-3.8f, 7.2f}, {4.6f, 26.7f}},
      {false, false, TypeResourcesScenes::LastSence, {-7, -3}, {21, -3}},
  };

  // Every entry of the scene takes the flags; a scene without one gains none.
  void Update(TypeResourcesScenes scene, bool load, bool start);

  template <typename F>
  void Fields(F& f) {
    f("sceneInfor", sceneInfor);
  }
};

}  // namespace game
