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

void WaterController::ReleasePoints() {
  for (const Ref<WaterSpring>& ref : taken_)
    if (WaterSpring* spring = ref.get()) spring->UnbindValues();
  taken_.clear();
}

void WaterController::TakePoints() {
  // The values go back into the springs first, so the arrays may change size.
  ReleasePoints();
  deathsSeen_ = Object::Deaths();
  listSizeTaken_ = waterSprings.size();
  size_t live = 0;
  for (const Ref<WaterSpring>& ref : waterSprings) live += ref ? 1 : 0;
  Surface& s = *surface_;
  for (auto* values : {&s.heightDefault, &s.height, &s.velocity, &s.force, &s.y}) values->resize(live);
  s.transforms.resize(live);
  s.splineIndices.resize(live);
  // Room for every run the list could split into, so a later death allocates nothing.
  s.runEnds.reserve(listSizeTaken_ + 1);
  s.runEnds.clear();
  taken_.reserve(listSizeTaken_);
  size_t k = 0;
  auto endRun = [&s, &k] {
    if (k > 0 && (s.runEnds.empty() || s.runEnds.back() != k)) s.runEnds.push_back(k);
  };
  for (const Ref<WaterSpring>& ref : waterSprings) {
    WaterSpring* spring = ref.get();
    if (!spring) {
      endRun();
      continue;
    }
    s.transforms[k] = spring->transform();
    s.splineIndices[k] = spring->index;
    spring->BindValues({surface_, &s.heightDefault[k], &s.height[k], &s.velocity[k], &s.force[k]});
    taken_.push_back(spring);
    ++k;
  }
  endRun();
}

namespace {

// The spring step of a run of `n` neighbouring points, then the spread
// within the run: a point's velocity takes its left neighbour's share, then
// its right neighbour's, from the heights recorded at the start of the step.
// (Each array is its own, so the walk runs over several points at once.)
void SpringAndSpreadRun(size_t n, const float* __restrict height, const float* __restrict rest,
                        float* __restrict velocity, float* __restrict force, float* __restrict y, float stiffness,
                        float damping, float spread) {
  auto spring = [&](size_t k) {
    float v = velocity[k];
    y[k] = SpringStep(height[k], rest[k], v, force[k], stiffness, damping);
    return v;
  };
  if (n == 1) {
    velocity[0] = spring(0);
    return;
  }
  velocity[0] = spring(0) + spread * (height[1] - height[0]);
  for (size_t k = 1; k + 1 < n; ++k)
    velocity[k] = spring(k) + spread * (height[k - 1] - height[k]) + spread * (height[k + 1] - height[k]);
  velocity[n - 1] = spring(n - 1) + spread * (height[n - 2] - height[n - 1]);
}

}  // namespace

void WaterController::Execute() {
  if (listSizeTaken_ != waterSprings.size() || deathsSeen_ != Object::Deaths()) TakePoints();
  Surface& s = *surface_;
  const size_t n = s.transforms.size();
  // Each point's local y as the step finds it (it may have been moved since the last step).
  for (size_t k = 0; k < n; ++k) s.height[k] = s.transforms[k]->localPosition().y;
  size_t begin = 0;
  for (size_t end : s.runEnds) {
    SpringAndSpreadRun(end - begin, &s.height[begin], &s.heightDefault[begin], &s.velocity[begin], &s.force[begin],
                       &s.y[begin], springStiffness, damping, spread);
    begin = end;
  }
  MovePoints();
}

// Each point's transform takes its new y, then its spline point the point's
// new local position.
void WaterController::MovePoints() {
  Surface& s = *surface_;
  Transform* const* transforms = s.transforms.data();
  const float* y = s.y.data();
  auto move = [transforms, y](size_t k) {
    Transform& t = *transforms[k];
    Vector3 p = t.localPosition();
    p.y = y[k];
    t.SetLocalPosition(p);
    return p;
  };
  if (SpriteShapeController* shape = spriteShapeController.get()) {
    shape->spline.SetPositionsBy(s.splineIndices, move);
  } else {
    for (size_t k = 0; k < s.transforms.size(); ++k) move(k);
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
