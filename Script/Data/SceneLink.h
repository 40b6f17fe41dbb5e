#pragma once
// The game's links to nodes are the engine's (Engine/SceneLink.h: named in data by a node path,
// resolved by the engine before Awake); here too the helpers for fields of checked references
// that are filled while playing.

#include <vector>

#include "Engine/FieldCodec.h"
#include "Engine/SceneLink.h"

using vt::SceneLink;

// Lists of checked references filled while playing (never from data), as they appear in the
// state dump: the names of the nodes they point at, null for one that is gone.
template <class T>
vt::Json RefName(const vt::Ref<T>& r) {
  if (const T* p = r.get()) return p->node().name;
  return nullptr;
}
template <class T>
vt::Json RefNames(const std::vector<vt::Ref<T>>& refs) {
  vt::Json out = vt::Json::array();
  for (const auto& r : refs) out.push_back(RefName(r));
  return out;
}
// Data for a field that is filled while playing: only nothing (null or an empty list) is taken,
// and it changes nothing.
inline void RefuseData(const vt::Json& j) {
  if (j.is_null() || (j.is_array() && j.empty())) return;
  vt::detail::Expected("null (the field is filled while playing)", j);
}
