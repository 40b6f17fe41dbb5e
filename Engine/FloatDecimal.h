#pragma once
// A float as the shortest decimal that reads back as the same float, given as the double that
// decimal names (1.5848932f gives the double 1.5848932, not 1.5848932266235352), so that data
// written as JSON numbers keeps every bit of a float and shows the value as authored.
//
// Where the C++ library has floating-point std::to_chars and std::from_chars they do the work;
// where it has not (the browser build's), printf and strtod do the same, digit for digit: the
// tests compare the two on millions of floats.

#include <version>

namespace vt {

double ShortestFloatDecimal(float v);

namespace detail {
// The two ways, both always built so that they can be compared. The charconv one exists only
// where the library has it.
double ShortestFloatDecimalByPrintf(float v);
#if defined(__cpp_lib_to_chars)
double ShortestFloatDecimalByCharconv(float v);
#endif
}  // namespace detail

}  // namespace vt
