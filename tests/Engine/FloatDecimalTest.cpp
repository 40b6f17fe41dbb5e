// The printf way of writing a float as its shortest decimal (the browser build's, whose C++
// library has no floating-point to_chars) against the C++ library's to_chars: the same double,
// bit for bit, on millions of floats, the lopsided ones at every power of two among them.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Engine/FloatDecimal.h"

#if defined(__cpp_lib_to_chars)

namespace vt {
namespace {

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Compares the two ways on the float with these bits (NaN and infinity are not written as
// numbers at all); adds a line to `report` for the first few that differ.
void Compare(uint32_t bits, long& compared, long& differ, std::string& report) {
  const float f = FromBits(bits);
  if (!std::isfinite(f)) return;
  ++compared;
  const double byPrintf = detail::ShortestFloatDecimalByPrintf(f);
  const double byCharconv = detail::ShortestFloatDecimalByCharconv(f);
  if (Bits(byPrintf) == Bits(byCharconv)) return;
  if (++differ <= 10) {
    char line[160];
    std::snprintf(line, sizeof line, "bits 0x%08x (%.9g): printf way %.17g, to_chars %.17g\n", bits,
                  static_cast<double>(f), byPrintf, byCharconv);
    report += line;
  }
}

TEST(FloatDecimalTest, KnownFloatsGiveTheirAuthoredDecimal) {
  const struct {
    float f;
    double expected;
  } cases[] = {
      {1.5848932f, 1.5848932},
      {0.1f, 0.1},
      {-2.5f, -2.5},
      {16777216.0f, 16777216.0},
      {1e-45f, 1e-45},  // the smallest subnormal
      {std::numeric_limits<float>::max(), 3.4028235e38},
      {std::numeric_limits<float>::min(), 1.1754944e-38},
      // Whole numbers shorter in plain notation are written in all their digits.
      {33731192.0f, 33731192.0},
      {1e10f, 1e10},
      {0.001f, 0.001},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bits(detail::ShortestFloatDecimalByPrintf(c.f)), Bits(c.expected)) << c.expected;
    EXPECT_EQ(Bits(ShortestFloatDecimal(c.f)), Bits(c.expected)) << c.expected;
  }
  EXPECT_TRUE(std::signbit(detail::ShortestFloatDecimalByPrintf(-0.0f)));
  EXPECT_EQ(detail::ShortestFloatDecimalByPrintf(0.0f), 0.0);
}

// Every float whose mantissa is within 2048 steps of a power of two, at every exponent (the
// subnormals too) and both signs: where the decimals below and above a float are spaced
// unevenly, and the nearest decimal of a length can miss while the one on the other side hits.
TEST(FloatDecimalTest, AgreesWithToCharsAroundEveryPowerOfTwo) {
  long compared = 0, differ = 0;
  std::string report;
  for (uint32_t sign = 0; sign < 2; ++sign)
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
      for (uint32_t m = 0; m < 4096; ++m) {
        const uint32_t mantissa = m < 2048 ? m : (1u << 23) - 4096 + m;
        Compare(sign << 31 | exponent << 23 | mantissa, compared, differ, report);
      }
  EXPECT_EQ(differ, 0) << differ << " of " << compared << " differ:\n" << report;
  EXPECT_GT(compared, 2000000);
}

// A spread over all four thousand million bit patterns, one in 2039.
TEST(FloatDecimalTest, AgreesWithToCharsAcrossAllFloats) {
  long compared = 0, differ = 0;
  std::string report;
  for (uint64_t bits = 0; bits <= 0xffffffffull; bits += 2039)
    Compare(static_cast<uint32_t>(bits), compared, differ, report);
  EXPECT_EQ(differ, 0) << differ << " of " << compared << " differ:\n" << report;
  EXPECT_GT(compared, 2000000);
}

}  // namespace
}  // namespace vt

#endif
