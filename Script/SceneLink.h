#pragma once
// A link from a component's field to a node, or to a component on a node, named in the scene
// data by the node's path: "/A/B" from the world root, "A/B" below the holder's node, "." the
// holder's own node, "" none. The holder resolves its links in Awake (a scene or prefab is built
// whole before any Awake runs); the link then holds a checked reference that reads as empty
// once its target is gone. Code can also point a link at an object directly (Set).
//
// In data and in the automation's state dump a link reads and writes as its path.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Engine/Object.h"
#include "Engine/World.h"

template <class T>
struct SceneLink {
  std::string path;
  vt::Ref<T> ref;

  T* get() const { return ref.get(); }
  T* operator->() const { return ref.get(); }
  explicit operator bool() const { return ref.get() != nullptr; }

  void Set(T* target) { ref = target; }

  // Finds the target for `path`, starting from the holder's node `from`.
  void Resolve(vt::Node& from) {
    vt::Node* node = nullptr;
    if (path == ".")
      node = &from;
    else if (!path.empty() && path[0] == '/')
      node = from.world().Find(std::string_view(path).substr(1));
    else if (!path.empty())
      node = from.Find(path);
    if constexpr (std::is_same_v<T, vt::Node>)
      ref = node;
    else
      ref = node ? node->GetComponent<T>() : nullptr;
  }
};

namespace vt {
template <class T>
struct FieldCodec<SceneLink<T>> {
  static Json Write(const SceneLink<T>& l) { return l.path; }
  static SceneLink<T> Read(const Json& j) {
    return SceneLink<T>{FieldCodec<std::string>::Read(j), {}};
  }
};
}  // namespace vt

// Resolves every link of a list.
template <class T>
void ResolveAll(std::vector<SceneLink<T>>& links, vt::Node& from) {
  for (auto& l : links) l.Resolve(from);
}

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
