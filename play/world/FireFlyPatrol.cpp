/*
 * Moves a creature along its points in two alternating phases: Update flies toward the current
 * point until FlyToward marks it as reached, and the next Update only picks the following point.
 * The place in the route is kept in loaded fields, so a patrol can begin midway.
 */
#include "play/world/FireFlyPatrol.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Time.h"

namespace game {

void FireFlyPatrol::Fields(FieldSet& f) {
  f("points", points);
  f("currentPoint", currentPoint);
  f("movingForward", movingForward);
  f("speed", speed);
  f("isWaiting", isWaiting);
  f("originalScale", originalScale);
}

void FireFlyPatrol::OnLoaded(LoadContext& ctx) {
  if (currentPoint < 0 || (!points.empty() && currentPoint >= static_cast<int>(points.size())))
    ctx.Error("currentPoint", "lies outside the list of points");
  for (const Ref<GameObject>& p : points)
    if (!p) ctx.Error("points", "names no object");
}

void FireFlyPatrol::Start() { originalScale = transform()->localScale(); }

void FireFlyPatrol::Update() {
  if (points.empty()) return;
  if (isWaiting) {
    isWaiting = false;
    NextPoint();
    return;
  }
  if (GameObject* target = points[static_cast<size_t>(currentPoint)].get()) FlyToward(target->transform()->position());
}

void FireFlyPatrol::NextPoint() {
  const int count = static_cast<int>(points.size());
  if (count < 2) return;  // a single point: the creature stays at it
  if (movingForward) {
    if (++currentPoint > count - 1) {
      // With 3 points, stepping past index 2 gives 3, which turns back to 1, so the end point is
      // not chosen twice in a row.
      currentPoint = count - 2;
      movingForward = false;
    }
  } else if (--currentPoint < 0) {
    currentPoint = 1;
    movingForward = true;
  }
}

void FireFlyPatrol::FlyToward(const Vector3& target) {
  Transform& t = *transform();
  const Vector3 at = t.position();
  const Vector3 gap = target - at;
  const float length = gap.Magnitude();
  // Dividing by the length makes the step speed * deltaTime whatever the distance; the test avoids
  // dividing by 0 when the creature is exactly on the point.
  if (length > 0) t.SetPosition(at + gap * (speed * Time::deltaTime / length));
  // A purely vertical gap matches neither case and keeps the last facing.
  if (gap.x > 0) t.SetLocalScale(originalScale);
  else if (gap.x < 0) t.SetLocalScale({-originalScale.x, originalScale.y, originalScale.z});
  if ((target - t.position()).Magnitude() <= kArriveDistance) isWaiting = true;
}

}  // namespace game
