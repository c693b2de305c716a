/*
 * Draws from one shared generator that starts from a fixed seed, so runs that never call seed()
 * repeat too.
 */
#include "engine/core/random.h"

#include "engine/core/services.h"

namespace engine {
namespace {
struct Generator {
  std::mt19937 g{5489u};
};
std::mt19937& gen() { return service<Generator>().g; }
}  // namespace

void Random::seed(uint32_t s) { gen().seed(s); }

std::mt19937& Random::generator() { return gen(); }

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // This distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(lo, hiExclusive - 1);
  return d(gen());
}

float Random::range(float a, float b) {
  if (b < a) std::swap(a, b);
  // uniform over the closed interval: draw on [0, 2^24] and scale.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  // A float holds integers up to 2^24 exactly, so the drawn step converts without rounding.
  return a + (b - a) * (static_cast<float>(d(gen())) / static_cast<float>(1u << 24));
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
