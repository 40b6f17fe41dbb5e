#pragma once
// Conversion of field values to and from JSON, shared by scene and prefab loading, the save file
// and the automation driver. Reading is strict: a value of the wrong type or out of range throws
// FieldError with a message that says what was expected, and the target is left unchanged.
//
// Beside the plain values: lists (std::vector) and fixed arrays (std::array, exactly that
// length), optional values (null for none), checked references (Ref<T>, written as the name of
// the node they point at, filled while playing and never from data: reading takes only null),
// and pointers to shared records (written as the record, never read).
//
// Plain records take part by listing their fields once:
//   template <class V> void VisitFields(V&& v) { v("goLevel", goLevel); v("coin", coin); }
// which serves writing (in that order), reading and field lookup by name.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/FloatDecimal.h"
#include "Engine/JsonText.h"
#include "Engine/Math.h"
#include "Engine/Object.h"

namespace vt {

using Json = nlohmann::ordered_json;

class Node;

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
struct FieldCodec;  // specialised below for each supported type

// Options for reading a record from JSON.
// A key absent from the JSON always leaves the field as it was (zero in a new record).
struct ReadOptions {
  bool ignoreUnknownKeys = true;  // false: a key the record does not have is an error
};

namespace detail {
[[noreturn]] inline void Expected(const char* what, const Json& got) {
  throw FieldError(std::string("expected ") + what + ", got " + DescribeJson(got));
}

template <class Int>
Int ReadInteger(const Json& j) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max()))
      Expected("a smaller whole number", j);
    return static_cast<Int>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<Int>) {
      if (v < 0) Expected("a whole number of at least 0", j);
      if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<Int>::max()))
        Expected("a smaller whole number", j);
      return static_cast<Int>(v);
    } else {
      if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<Int>::max()))
        Expected("a whole number in the 32-bit range", j);
      return static_cast<Int>(v);
    }
  }
  Expected("a whole number", j);
}

// A JSON number as a float. One too large for a float is an error rather than an infinity;
// anything below half a step past the largest float rounds to it.
inline float ReadFloat(const Json& j, const char* what) {
  const double d = j.get<double>();
  if (!(std::abs(d) < 0x1.ffffffp127)) Expected(what, j);
  return static_cast<float>(d);
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static Json Write(bool v) { return v; }
  static bool Read(const Json& j) {
    if (!j.is_boolean()) detail::Expected("true or false", j);
    return j.get<bool>();
  }
};

template <class Int>
requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>) struct FieldCodec<Int> {
  static Json Write(Int v) { return v; }
  static Int Read(const Json& j) { return detail::ReadInteger<Int>(j); }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
  // A float is written as the shortest decimal that reads back as the same float (1.5848932,
  // not 1.5848932266235352), so every bit survives and the text is the value as authored.
  static Json Write(F v) {
    if constexpr (std::is_same_v<F, float>) {
      if (!std::isfinite(v)) return nullptr;
      return ShortestFloatDecimal(v);
    } else {
      return static_cast<double>(v);
    }
  }
  static F Read(const Json& j) {
    if (!j.is_number()) detail::Expected("a number", j);
    if constexpr (std::is_same_v<F, float>)
      return detail::ReadFloat(j, "a number in the range of a float");
    return static_cast<F>(j.get<double>());
  }
};

// An enumeration kept in data by its number declares the numbers it has, from `first` to `last`
// with none missing, and reading refuses any other:
//   template <>
//   struct vt::EnumRange<MeshAnim::XYZ> {
//     static constexpr MeshAnim::XYZ first = MeshAnim::XYZ::XY, last = MeshAnim::XYZ::XZ;
//   };
// (An enumeration kept by name uses NamedEnumCodec instead.)
template <class E>
struct EnumRange;

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static_assert(
      requires { EnumRange<E>::last; },
      "an enumeration read from data needs its vt::EnumRange (or a codec of its own)");
  using U = std::underlying_type_t<E>;
  static Json Write(E v) { return static_cast<U>(v); }
  static E Read(const Json& j) {
    constexpr auto first = static_cast<int64_t>(EnumRange<E>::first);
    constexpr auto last = static_cast<int64_t>(EnumRange<E>::last);
    if (!j.is_number_integer()) detail::Expected("a whole number", j);
    const bool huge =
        j.is_number_unsigned() &&
        j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const int64_t v = huge ? 0 : j.get<int64_t>();
    if (huge || v < first || v > last) {
      const std::string range =
          "a whole number from " + std::to_string(first) + " to " + std::to_string(last);
      detail::Expected(range.c_str(), j);
    }
    return static_cast<E>(v);
  }
};

template <>
struct FieldCodec<std::string> {
  static Json Write(const std::string& v) { return v; }
  static std::string Read(const Json& j) {
    if (!j.is_string()) detail::Expected("a text", j);
    return j.get<std::string>();
  }
};

namespace detail {
template <size_t N>
void ReadFloats(const Json& j, float* out, const char* what) {
  if (!j.is_array() || j.size() != N) Expected(what, j);
  for (size_t i = 0; i < N; ++i) {
    if (!j[i].is_number()) Expected(what, j);
    out[i] = ReadFloat(j[i], what);
  }
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
  static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
  static Vector2 Read(const Json& j) {
    float f[2];
    detail::ReadFloats<2>(j, f, "[x, y]");
    return {f[0], f[1]};
  }
};

template <>
struct FieldCodec<Vector3> {
  static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
  static Vector3 Read(const Json& j) {
    float f[3];
    detail::ReadFloats<3>(j, f, "[x, y, z]");
    return {f[0], f[1], f[2]};
  }
};

template <>
struct FieldCodec<Quaternion> {
  static Json Write(const Quaternion& q) { return Json::array({q.x, q.y, q.z, q.w}); }
  static Quaternion Read(const Json& j) {
    float f[4];
    detail::ReadFloats<4>(j, f, "[x, y, z, w]");
    return QuaternionXYZW(f[0], f[1], f[2], f[3]);
  }
};

template <>
struct FieldCodec<Color> {
  static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static Color Read(const Json& j) {
    float f[4];
    detail::ReadFloats<4>(j, f, "[r, g, b, a]");
    return {f[0], f[1], f[2], f[3]};
  }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  static Json Write(const std::optional<T>& v) {
    return v ? FieldCodec<T>::Write(*v) : Json(nullptr);
  }
  static std::optional<T> Read(const Json& j) {
    if (j.is_null()) return std::nullopt;
    return FieldCodec<T>::Read(j);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::Write(e));
    return out;
  }
  static std::vector<T> Read(const Json& j) {
    if (!j.is_array()) detail::Expected("a list", j);
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        out.push_back(FieldCodec<T>::Read(j[i]));
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    return out;
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static Json Write(const std::array<T, N>& a) {
    Json out = Json::array();
    for (const auto& e : a) out.push_back(FieldCodec<T>::Write(e));
    return out;
  }
  static std::array<T, N> Read(const Json& j) {
    if (!j.is_array() || j.size() != N)
      detail::Expected(("a list of " + std::to_string(N)).c_str(), j);
    std::array<T, N> out{};
    for (size_t i = 0; i < N; ++i) {
      try {
        out[i] = FieldCodec<T>::Read(j[i]);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    return out;
  }
};

// A reference to a node or a component: the name of the node, null when empty.
template <class T>
struct FieldCodec<Ref<T>> {
  static Json Write(const Ref<T>& r) {
    const T* p = r.get();
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Node, T>)
      return p->name;
    else
      return p->node().name;
  }
  static Ref<T> Read(const Json& j) {
    if (!j.is_null()) detail::Expected("null (a reference is set while playing)", j);
    return {};
  }
};

namespace detail {
template <class R>
concept Record = requires(R& r) {
  r.VisitFields([](const char*, auto&) {});
};

// Finds a key that no field has, in a record and in every record nested in it (through lists
// and optional values), before anything is read.
template <class T>
struct KeyCheck {
  static void Run(const Json&) {}
};
template <class T>
struct KeyCheck<std::optional<T>> {
  static void Run(const Json& j) { KeyCheck<T>::Run(j); }
};
template <class T>
struct KeyCheck<std::vector<T>> {
  static void Run(const Json& j) {
    if (!j.is_array()) return;  // the codec reports the wrong type
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        KeyCheck<T>::Run(j[i]);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
};
template <Record R>
struct KeyCheck<R> {
  static void Run(const Json& j) {
    if (!j.is_object()) return;
    R probe{};
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      probe.VisitFields([&](const char* name, auto& field) {
        if (known || it.key() != name) return;
        known = true;
        try {
          KeyCheck<std::decay_t<decltype(field)>>::Run(it.value());
        } catch (const FieldError& e) {
          const std::string inner = e.what();
          throw FieldError(std::string(name) + (inner.starts_with("[") ? "" : ": ") + inner);
        }
      });
      if (!known) throw FieldError("unknown field " + DescribeJson(Json(it.key())));
    }
  }
};
}  // namespace detail

// Records: any type with VisitFields.
template <class R>
struct RecordCodec {
  static Json Write(const R& r) {
    Json out = Json::object();
    const_cast<R&>(r).VisitFields([&](const char* name, const auto& field) {
      out[name] = FieldCodec<std::decay_t<decltype(field)>>::Write(field);
    });
    return out;
  }
  static R Read(const Json& j, const ReadOptions& options = {}) {
    if (!j.is_object()) detail::Expected("an object", j);
    R r{};
    ReadInto(j, r, options);
    return r;
  }
  // Reads the keys present in `j` into `r`. All or nothing: on an error `r` is unchanged.
  static void ReadInto(const Json& j, R& r, const ReadOptions& options = {}) {
    if (!j.is_object()) detail::Expected("an object", j);
    R copy = r;
    if (!options.ignoreUnknownKeys) detail::KeyCheck<R>::Run(j);
    copy.VisitFields([&](const char* name, auto& field) {
      using F = std::decay_t<decltype(field)>;
      auto it = j.find(name);
      if (it == j.end()) return;
      try {
        field = FieldCodec<F>::Read(*it);
      } catch (const FieldError& e) {
        throw FieldError(std::string(name) + ": " + e.what());
      }
    });
    r = std::move(copy);
  }
};

template <detail::Record R>
struct FieldCodec<R> {
  static Json Write(const R& r) { return RecordCodec<R>::Write(r); }
  static R Read(const Json& j) { return RecordCodec<R>::Read(j); }
};

template <class R>
Json RecordToJson(const R& r) {
  return RecordCodec<R>::Write(r);
}

// A record shared while playing (the chapter being played): written as the record, never read.
template <detail::Record R>
struct FieldCodec<const R*> {
  static Json Write(const R* r) { return r ? RecordToJson(*r) : Json(nullptr); }
  static const R* Read(const Json& j) {
    detail::Expected("nothing (the record is chosen while playing)", j);
  }
};

}  // namespace vt
