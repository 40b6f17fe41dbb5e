#include "Engine/FloatDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vt {
namespace detail {
namespace {

// `digits` significant digits of a positive, finite `v`, correctly rounded ("d.ddde±x").
int Scientific(char* buf, int size, int digits, float v) {
  return std::snprintf(buf, static_cast<size_t>(size), "%.*e", digits - 1, static_cast<double>(v));
}

// Moves the last digit of a "d.ddde±x" text one step up or down (carrying, and moving the
// exponent when 9.99e4 becomes 1.00e5 or 1.00e5 becomes 9.99e4), giving the neighbouring decimal
// with as many digits.
void StepLastDigit(char* buf, int digits, bool up, char* out, int size) {
  char mant[16];
  int n = 0;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p != '.') mant[n++] = *p;
  const char* e = std::strchr(buf, 'e');
  int exponent = std::atoi(e + 1);
  // The mantissa as an integer of `digits` digits.
  long long m = 0;
  for (int i = 0; i < n; ++i) m = m * 10 + (mant[i] - '0');
  long long top = 1;
  for (int i = 1; i < digits; ++i) top *= 10;  // smallest `digits`-digit number
  m += up ? 1 : -1;
  if (m >= top * 10) {
    m /= 10;
    ++exponent;
  } else if (m < top) {
    m = top * 10 - 1;  // one step below 1.00e5 is 9.99e4
    --exponent;
  }
  // Back to "d.ddde±x".
  char digitsText[24];
  std::snprintf(digitsText, sizeof digitsText, "%lld", m);
  if (digits == 1)
    std::snprintf(out, static_cast<size_t>(size), "%ce%+d", digitsText[0], exponent);
  else
    std::snprintf(out, static_cast<size_t>(size), "%c.%se%+d", digitsText[0], digitsText + 1,
                  exponent);
}

// The C++ library writes the shortest decimal in plain or in scientific notation, whichever
// is shorter (plain on a tie). Plain notation shows a whole number in all its digits, so a float
// that is shortest in scientific notation with fewer digits than its whole part (33731192 is
// 3.373119e+07, which also reads back as it) but shorter in plain notation is written as
// exactly itself.
double Chosen(const char* scientific, int digits, float a) {
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
  const int scientificLength = digits + (digits > 1 ? 1 : 0) + 2 + exponentDigits;
  int plainLength;
  if (exponent >= 0) {
    const int fraction = std::max(0, digits - 1 - exponent);
    plainLength = exponent + 1 + (fraction > 0 ? 1 + fraction : 0);
  } else {
    plainLength = 2 + (-exponent - 1) + digits;
  }
  if (plainLength <= scientificLength && exponent >= digits - 1) return static_cast<double>(a);
  return std::strtod(scientific, nullptr);
}

}  // namespace

double ShortestFloatDecimalByPrintf(float v) {
  if (v == 0) return std::signbit(v) ? -0.0 : 0.0;
  const bool negative = v < 0;
  const float a = std::fabs(v);
  char buf[48], other[48];
  // Nine significant digits always read back as the same float; the shortest text has from one
  // to nine. For each length the nearest decimal of that length is tried first; if it misses,
  // the decimal of that length on the other side of the float may still hit (the float's
  // rounding interval is lopsided at a power of two), and it is then the nearest that hits.
  for (int digits = 1; digits <= 9; ++digits) {
    Scientific(buf, sizeof buf, digits, a);
    const char* hit = nullptr;
    if (std::strtof(buf, nullptr) == a) {
      hit = buf;
    } else {
      StepLastDigit(buf, digits, std::strtod(buf, nullptr) < static_cast<double>(a), other,
                    sizeof other);
      if (std::strtof(other, nullptr) == a) hit = other;
    }
    if (hit) {
      const double d = Chosen(hit, digits, a);
      return negative ? -d : d;
    }
  }
  // Not reached: nine digits always hit.
  return static_cast<double>(v);
}

#if defined(__cpp_lib_to_chars)
double ShortestFloatDecimalByCharconv(float v) {
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, written.ptr, d);
  return d;
}
#endif

}  // namespace detail

double ShortestFloatDecimal(float v) {
#if defined(__cpp_lib_to_chars)
  return detail::ShortestFloatDecimalByCharconv(v);
#else
  return detail::ShortestFloatDecimalByPrintf(v);
#endif
}

}  // namespace vt
