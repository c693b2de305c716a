#pragma once
// The engine's global random generator. Seedable, so that tests and scripts
// are reproducible.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void seed(uint32_t seed);
  // An int in [lo, hiExclusive); returns lo when the range is empty.
  static int range(int lo, int hiExclusive);
  // A float in [a, b], both ends included.
  static float range(float a, float b);
  // A float in [0, 1].
  static float value();
  static std::mt19937& generator();
};

}  // namespace engine
