#pragma once
// One spring point of a water surface: it drives one point of the water's
// spline, springs back toward its rest height each physics step and is
// kicked by the player crossing its trigger (entering or leaving).
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteShape.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace game {
using namespace engine;

class WaterSpring : public Behaviour {
 public:
  // A fast run in (|v.x| above this) with a small vertical speed kicks by
  // the limit over a random divisor in [kKickMin, kKickMax].
  static constexpr float kRunInSpeed = 1;
  static constexpr float kKickMin = 1.3f, kKickMax = 1.8f;

  Ref<SpriteShapeController> spriteShapeController;
  int index = 0;            // the spline point it drives
  float heightDefault = 0;  // rest height: its local y when bound
  float height = 0;         // its local y at the start of the last step
  float velocity = 0;       // vertical speed per physics step
  float force = 0;          // the last spring force
  float limitVelocityTriggerEnter = 0, limitVelocityTriggerExit = 0;
  float divide = 1;

  void Fields(FieldSet& f) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // Binds the point to the shape: `index` from its place among its siblings.
  void Init(SpriteShapeController* shape, float limitEnter, float limitExit, float divideBy);
  // The spring step: no time factor, one step per physics step. Returns its
  // new local position.
  Vector3 WaveSpringUpdate(float springStiffness, float damping) {
    return WaveSpringUpdate(*transform(), springStiffness, damping);
  }
  // The same with its own transform at hand; inline, as the water runs it for
  // every point at every physics step.
  Vector3 WaveSpringUpdate(Transform& own, float springStiffness, float damping) {
    Vector3 p = own.localPosition();
    force = -springStiffness * (p.y - heightDefault) - velocity * damping;
    velocity += force;
    height = p.y;
    p.y += velocity;
    own.SetLocalPosition(p);
    return p;
  }
  // Its spline point takes its local position.
  void WavePointUpdate();
  // Back at rest height (the velocity stays).
  void Restart();
  // A splash from the touching body's velocity, clamped to ± `limit`; a
  // collider without a body does nothing.
  void GetWave(Collider2D& touching, float limit);
};

}  // namespace game
