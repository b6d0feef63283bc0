#pragma once
// An ambient creature flying back and forth along its points (0, 1, 2, 1,
// 0, ...), facing where it flies and resting one frame at each point. With a
// single point it stays there.
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class FireFlyPatrol : public Behaviour {
 public:
  static constexpr float kArriveDistance = 0.1f;

  std::vector<Ref<GameObject>> points;
  int currentPoint = 0;
  bool movingForward = true;
  float speed = 0;
  bool isWaiting = false;
  Vector3 originalScale{1, 1, 1};  // captured when the scene starts

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void Update() override;

 private:
  void NextPoint();
  void FlyToward(const Vector3& target);
};

}  // namespace game
