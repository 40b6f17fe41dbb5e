#pragma once
// Enumerations stored in data by name ("MiddleCenter", "Color"). A type takes part by giving a
// table of its names and using the named codec; reading refuses any other text (or a number)
// with a FieldError that lists the names it knows.
//
//   template <> struct EnumNames<TextAlignment> {
//     static constexpr std::array names{"Left", "Center", "Right"};
//   };
//   template <> struct FieldCodec<TextAlignment> : NamedEnumCodec<TextAlignment> {};

#include <array>
#include <string>

#include "Engine/FieldCodec.h"

namespace vt {

template <class E>
struct EnumNames;  // names[i] is the name of the value i

template <class E>
struct NamedEnumCodec {
  static Json Write(E v) {
    const auto i = static_cast<size_t>(v);
    const auto& names = EnumNames<E>::names;
    return i < names.size() ? Json(names[i]) : Json(static_cast<int>(v));
  }
  static E Read(const Json& j) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      for (size_t i = 0; i < names.size(); ++i)
        if (s == names[i]) return static_cast<E>(i);
    }
    std::string known;
    for (size_t i = 0; i < names.size(); ++i)
      known += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    detail::Expected(("one of " + known).c_str(), j);
  }
};

}  // namespace vt
