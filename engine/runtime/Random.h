#pragma once
// The game's seeded random source.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // A float between min and max, both included.
  static float Range(float min, float max);
  // An integer from min up to, but not including, maxExclusive; min when the range is empty.
  static int RangeMaxExclusive(int min, int maxExclusive);
  static float value();  // [0, 1]
  static std::mt19937_64& Engine();
};

}  // namespace engine
