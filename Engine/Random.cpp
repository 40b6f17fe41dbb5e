/*
 * Maps 32-bit draws to ranges; a float takes exactly one draw, an integer one or more, and an
 * empty integer range none.
 */
#include "Engine/Random.h"

namespace vt {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  // With a span of 10 the limit is 4294967290, so the top six values are drawn again.
  uint64_t bits;
  do {
    bits = NextBits();
  } while (bits >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
}

float Random::Range(float min, float max) {
  const double unit = static_cast<double>(NextBits()) / 4294967295.0;  // [0, 1]
  const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
  return static_cast<float>(v);
}

}  // namespace vt
