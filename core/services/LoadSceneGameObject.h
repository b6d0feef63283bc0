#pragma once
// A scene exit: when the player walks into its trigger, the target scene's
// entry is marked for arrival at its start or its end side and the scene
// flow fades to black and loads it.
#include "core/foundation/TypeResourcesScenes.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class LoadSceneGameObject : public Behaviour {
 public:
  TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::No_Scene;  // the target scene
  bool start = false;  // arrive at the target's start side, else at its end side

  void Fields(FieldSet& f) override;
  // The target must be a scene of the build.
  void OnLoaded(LoadContext& ctx) override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace game
