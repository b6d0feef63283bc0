/*
 * Draws every value from one shared generator with a fixed starting seed, so the same calls in the
 * same order repeat the same values.
 */
#include "engine/runtime/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 e(0x5eed);
  return e;
}

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // 24 random bits over [0, 2^24] so both ends can come out.
  uint64_t bits = Engine()() % ((1ull << 24) + 1);
  // Whole numbers up to 2^24 are exact in a float, so t can be exactly 1.
  float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
  float v = min + (max - min) * t;
  // Rounding in the sum may land just above max.
  return v > max ? max : v;
}

int Random::RangeMaxExclusive(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int>(d(Engine()));
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
