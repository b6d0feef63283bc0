#pragma once
// The slash that trails the hero's strokes: its material's "_Speed" ramps
// from 0 to 1 over the physics steps, revealing the slash, and the object
// hides itself once the ramp is full. The effect service restarts the ramp
// (SetThresHold) before it moves and shows the slash again.
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class EffectAttack : public Behaviour {
 public:
  static constexpr float kFarClipPlane = 20;  // depth a camera under the effect draws

  Ref<Material> m_Material;  // a "Sweep" material, its "_Speed" driven here
  float thresHold = 0;       // the ramp, 0 to 1
  float speed = 1;           // ramp per second

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void FixedUpdate() override;

  // The ramp starts again from 0.
  void SetThresHold() { thresHold = 0; }
};

}  // namespace game
