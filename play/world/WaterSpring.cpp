/*
 * Moves one surface point as a damped spring and turns the player's crossing into a change of its
 * velocity. Init must run first, as it sets the rest height and the spline index. The motion
 * values live in the point or, between BindValues and UnbindValues, in arrays shared with the
 * water.
 */
#include "play/world/WaterSpring.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Random.h"
#include "play/world/TrapHit.h"

namespace game {
namespace {

// Spline points 0 and 1 stay unmoved at the surface's left end.
constexpr int kFirstDrivenPoint = 2;

}  // namespace

void WaterSpring::Fields(FieldSet& f) {
  f("spriteShapeController", spriteShapeController);
  f("index", index);
  // Value() gives the float in use, so while the point is bound this reaches the water's array.
  f("heightDefault", heightDefault.Value());
  f("height", height.Value());
  f("velocity", velocity.Value());
  f("force", force.Value());
  f("limitVelocityTriggerEnter", limitVelocityTriggerEnter);
  f("limitVelocityTriggerExit", limitVelocityTriggerExit);
  f("divide", divide);
}

void WaterSpring::Init(SpriteShapeController* shape, float limitEnter, float limitExit, float divideBy) {
  spriteShapeController = shape;
  // The first sibling drives spline point 2 and the fifth point 6, so the order of siblings at
  // this call matters.
  index = transform()->GetSiblingIndex() + kFirstDrivenPoint;
  velocity = 0;
  force = 0;
  // The point must already be at its rest position here, because its current y becomes the rest
  // height.
  height = heightDefault = transform()->localPosition().y;
  limitVelocityTriggerEnter = limitEnter;
  limitVelocityTriggerExit = limitExit;
  divide = divideBy;
}

void WaterSpring::WaveSpringUpdate(float springStiffness, float damping) {
  Transform& t = *transform();
  Vector3 p = t.localPosition();
  height = p.y;
  float v = velocity, f = force;
  // From y 1, rest 0 and no velocity, stiffness 0.3 gives force -0.3, velocity -0.3 and a new y of
  // 0.7.
  p.y = SpringStep(p.y, heightDefault, v, f, springStiffness, damping);
  velocity = v;
  force = f;
  t.SetLocalPosition(p);
}

void WaterSpring::WavePointUpdate() {
  if (SpriteShapeController* shape = spriteShapeController.get())
    shape->spline.SetPosition(index, transform()->localPosition());
}

void WaterSpring::Restart() {
  Transform& t = *transform();
  Vector3 p = t.localPosition();
  p.y = heightDefault;
  t.SetLocalPosition(p);
  WavePointUpdate();
}

void WaterSpring::GetWave(Collider2D& touching, float limit) {
  Rigidbody2D* body = touching.attachedRigidbody();
  if (!body) return;
  const Vector2 v = body->velocity();
  float a = v.y / divide;
  // a, not |a|: a hard fall in (a far below 0) is not a run.
  if (a < 0.5f * std::abs(limit) && std::abs(v.x) > kRunInSpeed) {
    // The divisor is above 1, so the kick stays below the limit: 0.65 gives at most 0.5.
    const float r = Random::Range(kKickMin, kKickMax);
    a = v.y >= 0 ? limit / r : -limit / r;
  }
  // The kick adds to the motion already there: velocity 0.5 plus 0.4 under a limit of 0.6 ends at
  // 0.6.
  velocity = std::clamp(velocity + a, -limit, limit);
}

void WaterSpring::BindValues(Slots slots) {
  heightDefault.Bind(slots.heightDefault);
  height.Bind(slots.height);
  velocity.Bind(slots.velocity);
  force.Bind(slots.force);
  // The previous arrays are let go only now, because each Bind above reads the current value from
  // its old slot.
  slotsKept_ = std::move(slots.keep);
}

void WaterSpring::UnbindValues() {
  // The values are copied back before the arrays are released, or the slots could dangle.
  for (SpringValue* value : {&heightDefault, &height, &velocity, &force}) value->Unbind();
  slotsKept_.reset();
}

void WaterSpring::OnTriggerEnter2D(Collider2D& other) {
  if (IsPlayer(other)) GetWave(other, limitVelocityTriggerEnter);
}

void WaterSpring::OnTriggerExit2D(Collider2D& other) {
  if (IsPlayer(other)) GetWave(other, limitVelocityTriggerExit);
}

}  // namespace game
