#pragma once
// A falling mover: each time it is shown it shows its companions and drops
// until it reaches its landing height; there it stops with a sound and
// hides itself a while later. Its checks stop when it is hidden or disabled.
#include <vector>

#include "core/foundation/TypeResourcesAudio.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class GameObjectMoveTarget : public Behaviour {
 public:
  Ref<Rigidbody2D> body;
  float speed = 0;
  float pos_Y = 0;        // landing height
  float timeLoop = 0;     // game seconds between height checks
  float timeDisable = 0;  // game seconds from landing to hiding
  TypeResourcesAudio typeResourcesAudio = TypeResourcesAudio::No_Audio;  // the landing sound
  std::vector<Ref<GameObject>> m_Targets;  // shown with it

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Fall();
  void Land();
  RoutineHandle fall_;
};

}  // namespace game
