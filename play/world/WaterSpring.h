#pragma once
// One spring point of a water surface: it drives one point of the water's
// spline, springs back toward its rest height each physics step and is
// kicked by the player crossing its trigger (entering or leaving).
#include <memory>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteShape.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace game {
using namespace engine;

class WaterController;

// One float of a spring point's motion. While a water holds the point the
// value lives in that water's arrays, so a step walks its points' values in
// a row; before that it lives in the point itself. Reads and writes as a float.
class SpringValue {
 public:
  SpringValue(float v = 0) : own_(v) {}  // NOLINT: stands where a float is written
  SpringValue(const SpringValue& other) : own_(other) {}
  SpringValue& operator=(const SpringValue& other) { return *this = static_cast<float>(other); }
  SpringValue& operator=(float v) {
    Value() = v;
    return *this;
  }
  operator float() const { return slot_ ? *slot_ : own_; }  // NOLINT: reads as a float
  float& Value() { return slot_ ? *slot_ : own_; }

 private:
  friend class WaterSpring;
  void Bind(float* slot) {
    *slot = *this;
    slot_ = slot;
  }
  void Unbind() {
    own_ = *this;
    slot_ = nullptr;
  }
  float* slot_ = nullptr;
  float own_;
};

// The spring step of one point, with no time factor (one step per physics
// step): the force toward `rest`, the new velocity, and the new y returned.
inline float SpringStep(float y, float rest, float& velocity, float& force, float stiffness, float damping) {
  force = -stiffness * (y - rest) - velocity * damping;
  velocity += force;
  return y + velocity;
}

class WaterSpring : public Behaviour {
 public:
  // A fast run in (|v.x| above this) with a small vertical speed kicks by
  // the limit over a random divisor in [kKickMin, kKickMax].
  static constexpr float kRunInSpeed = 1;
  static constexpr float kKickMin = 1.3f, kKickMax = 1.8f;

  Ref<SpriteShapeController> spriteShapeController;
  int index = 0;              // the spline point it drives
  SpringValue heightDefault;  // rest height: its local y when bound
  SpringValue height;         // its local y at the start of the last step
  SpringValue velocity;       // vertical speed per physics step
  SpringValue force;          // the last spring force
  float limitVelocityTriggerEnter = 0, limitVelocityTriggerExit = 0;
  float divide = 1;

  void Fields(FieldSet& f) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // Binds the point to the shape: `index` from its place among its siblings.
  void Init(SpriteShapeController* shape, float limitEnter, float limitExit, float divideBy);
  // The spring step on its own transform. (A water steps all its points at
  // once on its arrays, by the same SpringStep.)
  void WaveSpringUpdate(float springStiffness, float damping);
  // Its spline point takes its local position.
  void WavePointUpdate();
  // Back at rest height (the velocity stays).
  void Restart();
  // A splash from the touching body's velocity, clamped to ± `limit`; a
  // collider without a body does nothing.
  void GetWave(Collider2D& touching, float limit);

 private:
  friend class WaterController;
  // Where a water keeps the four values of one of its points. `keep` holds
  // the arrays alive while this point looks into them.
  struct Slots {
    std::shared_ptr<const void> keep;
    float* heightDefault;
    float* height;
    float* velocity;
    float* force;
  };
  // Its values move into a water's slots (taking their current values with
  // them), or back into the point itself.
  void BindValues(Slots slots);
  void UnbindValues();
  std::shared_ptr<const void> slotsKept_;
};

}  // namespace game
