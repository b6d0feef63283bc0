#pragma once
// Sits beside a Camera and gives it the pose of the active virtual camera
// every frame, just before drawing: position (plus the noise offset), rotation
// and lens. Noise time runs with game time, so a paused game holds still.
// The camera's transform is written, so its local position stays readable.
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Behaviour {
 public:
  void Fields(FieldSet& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Moves this brain's camera to the active virtual camera; `dt` advances the noise.
  void UpdatePose(float dt);
  // Every enabled brain of the loaded scenes (the render system calls it each frame).
  static void UpdateAll(float dt);

  double noiseTime() const { return noiseTime_; }
  Vector2 lastNoiseOffset() const { return lastNoise_; }

 private:
  double noiseTime_ = 0;
  Vector2 lastNoise_;
  int registryIndex_ = -1;
};

}  // namespace engine
