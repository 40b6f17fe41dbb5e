#pragma once

// Small rules shared by the combat code (the controller's hero and enemy phases, EnemyE,
// MainEnemy): how damage numbers are printed, whole-number arithmetic that cannot overflow, and
// the lookup of a story stage's enemy records.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "Script/Data/SystemGameData.h"

namespace combat {

// ⌊v⌋ printed as a whole decimal number, without a decimal point ("-0" never appears: 0 prints
// as "0"). Values beyond any integer type still print their digits; infinities print "inf".
inline std::string WholeText(float v) {
  const double f = std::floor(static_cast<double>(v));
  if (std::isfinite(f) && std::fabs(f) < 9.0e18) return std::to_string(static_cast<int64_t>(f));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", f);
  return buf;
}

// A number's text behind a sign ("-3", "+2").
inline std::string Signed(char sign, const std::string& digits) {
  std::string text;
  text.reserve(digits.size() + 1);
  text.push_back(sign);
  text.append(digits);
  return text;
}

// ⌊v⌋ as a 32-bit integer, held at the ends of the range (a huge hit is a huge number, not a
// wrapped one).
inline int32_t FloorToInt(float v) {
  const double f = std::floor(static_cast<double>(v));
  if (!(f > static_cast<double>(std::numeric_limits<int32_t>::min())))
    return std::isnan(f) ? 0 : std::numeric_limits<int32_t>::min();
  if (f >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(f);
}

// v truncated towards zero, held at the ends of the range.
inline int32_t TruncToInt(float v) {
  const double t = std::trunc(static_cast<double>(v));
  if (std::isnan(t)) return 0;
  if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(t);
}

// a + b, held at the ends of the 32-bit range.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

// Section `level` of a chapter, or nullptr when there is none.
inline const SectionData* StorySection(const ChapterData* chapter, int32_t level) {
  if (!chapter || !chapter->section || level < 0 ||
      static_cast<size_t>(level) >= chapter->section->size())
    return nullptr;
  return &(*chapter->section)[static_cast<size_t>(level)];
}

// The enemy record of slot `slot` in section `level` of a chapter, or nullptr.
inline const EnemyData* StoryEnemy(const ChapterData* chapter, int32_t level, int32_t slot) {
  const SectionData* section = StorySection(chapter, level);
  if (!section || !section->enemy || slot < 0 ||
      static_cast<size_t>(slot) >= section->enemy->size())
    return nullptr;
  return &(*section->enemy)[static_cast<size_t>(slot)];
}

}  // namespace combat
