#pragma once
// A curve of keys with tangents, evaluated at a time (Hermite between keys,
// held flat before the first key and after the last). Usable as an authored
// field: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}.
#include <vector>

namespace engine {

class FieldSet;

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it

  void Fields(FieldSet& f);
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;  // by time

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  float operator()(float time) const { return Evaluate(time); }
  // The time of the last key (0 for an empty curve).
  float duration() const { return keys.empty() ? 0 : keys.back().time; }

  void Fields(FieldSet& f);
};

}  // namespace engine
