#pragma once
// A virtual camera: an object that game code moves itself (by its transform,
// or a kinematic body), whose pose the rendering camera takes over pose for
// pose through its `CameraBrain`. Its noise shakes that pose: a smooth
// seeded noise of `amplitudeGain` world units at `frequencyGain` cycles per
// second; game code sets the gain (0 stops the shake).
#include <cstdint>

#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

struct CameraNoise {
  float amplitudeGain = 0;
  float frequencyGain = 1;
  uint32_t seed = 1;
  void Fields(FieldSet& f);
};

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  float orthographicSize = 0;  // the lens; 0 keeps the rendering camera's own
  CameraNoise noise;

  void Fields(FieldSet& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // The live virtual camera of highest priority; on a tie the one enabled last.
  static VirtualCamera* Active();
  // The noise offset at noise time `t` seconds (deterministic for a seed).
  Vector2 NoiseOffset(double t) const;

 private:
  uint64_t enabledSerial_ = 0;
  int registryIndex_ = -1;
};

}  // namespace engine
