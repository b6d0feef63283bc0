#include "play/world/WaterController.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"

namespace game {
namespace {

// The layout removes points while the spline keeps more than the four ends.
constexpr int kEndPointsBothSides = 2 * WaterController::kFixedEndPoints;

}  // namespace

void WaterController::Fields(FieldSet& f) {
  f("spriteShapeController", spriteShapeController);
  f("point", point);
  f("wave", wave);
  f("waterSprings", waterSprings);
  f("waveCount", waveCount);
  f("springStiffness", springStiffness);
  f("damping", damping);
  f("spread", spread);
  f("limitVelocityTriggerEnter", limitVelocityTriggerEnter);
  f("limitVelocityTriggerExit", limitVelocityTriggerExit);
  f("divide", divide);
}

void WaterController::OnLoaded(LoadContext& ctx) {
  if (!spriteShapeController) ctx.Error("spriteShapeController", "names no SpriteShapeController, so there is no water");
  if (!point) ctx.Error("point", "names no point template, so the surface never moves");
  else if (!point->GetComponent<WaterSpring>()) ctx.Error("point", "the point template carries no WaterSpring");
  if (!wave) ctx.Error("wave", "names no parent for the surface points");
  if (divide == 0) ctx.Error("divide", "must not be 0: a splash divides the player's vertical speed by it");
  if (limitVelocityTriggerEnter < 0) ctx.Error("limitVelocityTriggerEnter", "must not be negative");
  if (limitVelocityTriggerExit < 0) ctx.Error("limitVelocityTriggerExit", "must not be negative");
  if (waveCount < 0) ctx.Error("waveCount", "must not be negative");
}

void WaterController::SetPositionWave() {
  SpriteShapeController* shape = spriteShapeController.get();
  const GameObject* pointTemplate = point.get();
  GameObject* parentObject = wave.get();
  Transform* parent = parentObject ? parentObject->transform() : nullptr;
  if (!shape || !pointTemplate || !parent) return;
  const int last = shape->spline.GetPointCount() - 1 - kFixedEndPoints;
  for (int i = kFixedEndPoints; i <= last; ++i) {
    GameObject* copy = Instantiate(pointTemplate, parent);
    if (!copy) continue;
    copy->transform()->SetLocalPosition(shape->spline.GetPosition(i));
    copy->SetActive(true);
    WaterSpring* spring = copy->GetComponent<WaterSpring>();
    spring->Init(shape, limitVelocityTriggerEnter, limitVelocityTriggerExit, divide);
    waterSprings.push_back(spring);
  }
  TakePoints();
}

void WaterController::TakePoints() {
  deathsSeen_ = Object::Deaths();
  points_.resize(waterSprings.size());
  splineIndices_.resize(points_.size());
  splinePositions_.resize(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    WaterSpring* spring = waterSprings[i].get();
    points_[i] = {spring, spring ? spring->transform() : nullptr};
  }
}

void WaterController::Execute() {
  if (points_.size() != waterSprings.size() || deathsSeen_ != Object::Deaths()) TakePoints();
  const float stiffness = springStiffness, damp = damping, share = spread;
  const Point* points = points_.data();
  const size_t n = points_.size();
  size_t moved = 0;
  // The spring step and the spreading pass in one walk, with the same sums in
  // the same order: a point's spread needs only its left neighbour's recorded
  // height (just taken) and its right neighbour's (its local y, not yet moved).
  float leftHeight = 0;
  for (size_t i = 0; i < n; ++i) {
    WaterSpring* here = points[i].spring;
    if (!here) continue;
    splinePositions_[moved] = here->WaveSpringUpdate(*points[i].transform, stiffness, damp);
    splineIndices_[moved++] = here->index;
    const float height = here->height;
    float v = here->velocity;
    if (i > 0 && points[i - 1].spring) v += share * (leftHeight - height);
    if (i + 1 < n && points[i + 1].spring) v += share * (points[i + 1].transform->localPosition().y - height);
    here->velocity = v;
    leftHeight = height;
  }
  // Each spline point takes its spring's new local position.
  if (SpriteShapeController* shape = spriteShapeController.get())
    shape->spline.SetPositions({splineIndices_.data(), moved}, {splinePositions_.data(), moved});
}

void WaterController::OnDisable() {
  for (const Ref<WaterSpring>& ref : waterSprings)
    if (WaterSpring* spring = ref.get()) spring->Restart();
}

void WaterController::LayOutSurface(Spline& spline, int waveCount) {
  while (spline.GetPointCount() > kEndPointsBothSides) spline.RemovePointAt(kFixedEndPoints);
  if (spline.GetPointCount() < kEndPointsBothSides) {
    Log::Error("WaterController: a water's spline needs at least {} points to lay out its surface, not {}",
               kEndPointsBothSides, spline.GetPointCount());
    return;
  }
  const Vector3 from = spline.GetPosition(1), to = spline.GetPosition(spline.GetPointCount() - 2);
  const float s = std::hypot(to.x - from.x, to.y - from.y) / static_cast<float>(waveCount + 1);
  for (int i = 0; i < waveCount; ++i) {
    const int at = i + kFixedEndPoints;
    spline.InsertPointAt(at, spline.GetPosition(i + 1) + Vector3{s, 0, 0});
    spline.SetTangentMode(at, ShapeTangentMode::Continuous);
    spline.SetCorner(at, false);
    spline.SetLeftTangent(at, {-s / 3, 0, 0});
    spline.SetRightTangent(at, {s / 3, 0, 0});
  }
}

}  // namespace game
