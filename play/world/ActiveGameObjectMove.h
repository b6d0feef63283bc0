#pragma once
// An arrival region: when the scene starts with the player within a few
// units of it (in x and y), it sets the follow camera's limits, shows its
// objects and keeps its one-sided triggers' objects shown. Authored after
// the scene-flow hub, which places the player in its start, and before the
// camera, whose first placement then uses these limits and never pans.
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class ActiveGameObject;

class ActiveGameObjectMove : public Behaviour {
 public:
  static constexpr float kArrivalDistance = 5;

  bool X = false;
  Vector2 LimitCameraX;  // x the left limit, y the right limit
  bool Y = false;
  Vector2 LimitCameraY;  // x the bottom limit, y the top limit
  std::vector<Ref<GameObject>> gameObjectActives;
  std::vector<Ref<ActiveGameObject>> activeGameObjects;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
};

}  // namespace game
