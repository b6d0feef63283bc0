/*
 * Interpolates between time-sorted keys with cubic Hermite segments. Evaluate searches by time and
 * depends on that order, so loaded keys are passed through the sorting constructor again.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include "engine/data/FieldSet.h"

namespace engine {

void Keyframe::Fields(FieldSet& f) {
  f("time", time);
  f("value", value);
  f("inTangent", inTangent);
  f("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two end checks above guarantee that next is a real key with another before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // Tangents are slopes per unit of time, hence the factor dt below. For Linear(0, 0, 2, 4) at t =
  // 1, s is 0.5 and the terms are 0 + 0.5 + 2 - 0.5 = 2.
  float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::Fields(FieldSet& f) {
  f("keys", keys);
  if (f.loading()) *this = AnimationCurve(std::move(keys));
}

}  // namespace engine
