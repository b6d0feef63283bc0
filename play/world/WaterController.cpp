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
  live_.reserve(waterSprings.size());
}

void WaterController::Execute() {
  const size_t n = waterSprings.size();
  live_.resize(n);
  for (size_t i = 0; i < n; ++i) live_[i] = waterSprings[i].get();
  SpriteShapeController* shape = spriteShapeController.get();
  for (size_t i = 0; i < n; ++i) {
    WaterSpring* spring = live_[i];
    if (!spring) continue;
    // The point update with the position just set: reading it back from the
    // transform would stall on the store.
    const Vector3 p = spring->WaveSpringUpdate(springStiffness, damping);
    if (shape) shape->spline.SetPosition(spring->index, p);
  }
  GetSpread();
}

// Heights are those the spring step recorded; only velocities change.
void WaterController::GetSpread() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    WaterSpring* here = live_[i];
    if (!here) continue;
    if (i > 0)
      if (WaterSpring* left = live_[i - 1]) left->velocity += spread * (here->height - left->height);
    if (i + 1 < n)
      if (WaterSpring* right = live_[i + 1]) right->velocity += spread * (here->height - right->height);
  }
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
