#pragma once
// Where a text sits relative to its point or box, and how its lines line up. Stored in data by
// name ("MiddleCenter", "Left").

#include <array>

#include "Engine/NamedEnum.h"

namespace vt {

// The point of the text's box placed at the node (a TextMesh) or the part of its rectangle the
// text keeps to (a UI Text).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array names{"Left", "Center", "Right"};
};
template <>
struct FieldCodec<TextAlignment> : NamedEnumCodec<TextAlignment> {};

// 0, 1, 2 for left, centre, right (and for upper, middle, lower rows of an anchor).
inline int AnchorColumn(TextAnchor a) {
  return static_cast<int>(a) % 3;
}
inline int AnchorRow(TextAnchor a) {
  return static_cast<int>(a) / 3;
}

}  // namespace vt
