#pragma once
// How the play components' fields look in data and in the automation's state dump, for the
// field types the engine's codecs do not cover:
//   - fixed arrays (the five heroes, the 5 by 5 grid, the seven enemy slots) as JSON lists of
//     exactly that length;
//   - checked references to nodes and components, written as the name of the node they point
//     at (null when empty). They are filled while playing, never from data: reading one accepts
//     only null, which empties it.
//   - a pointer to a shared record (the chapter being played), written as the record, never
//     read.

#include <array>
#include <string>
#include <type_traits>

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Engine/Object.h"
#include "Engine/World.h"

namespace vt {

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

template <detail::Record R>
struct FieldCodec<const R*> {
  static Json Write(const R* r) { return r ? RecordToJson(*r) : Json(nullptr); }
  static const R* Read(const Json& j) {
    detail::Expected("nothing (the record is chosen while playing)", j);
  }
};

}  // namespace vt
