#pragma once
// A link from a component's field to a node, or to a component on a node, named in data by a
// NodePath ("" none, "." the holder's node, "A/B" below it, "/A/B" from the root).
//
// A component registers its links as ordinary fields (a SceneLink, or a std::vector or
// std::array of them), and the engine resolves them once the template that built the component
// is complete and every field is set, before any Awake call; a component added by code has its
// links resolved before its own Awake. A link that names nothing, or a node without the
// component asked for, is logged once with the component, the field and the path, and reads as
// empty. The link then holds a checked reference that reads as empty once its target is gone;
// code can also point a link at an object directly (Set) or resolve it again (Resolve).
//
// In data and in the automation's state dump a link reads and writes as its path.

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Engine/NodePath.h"
#include "Engine/Object.h"
#include "Engine/TypeRegistry.h"

namespace vt {

// The type name a component class registered under, for messages ("a component" if none).
std::string ComponentTypeName(std::type_index type);

template <class T>
struct SceneLink {
  NodePath path;
  Ref<T> ref;

  T* get() const { return ref.get(); }
  T* operator->() const { return ref.get(); }
  explicit operator bool() const { return ref.get() != nullptr; }

  void Set(T* target) { ref = target; }

  // Finds the target for `path`, seen from the holder's node. Returns what is wrong when the
  // path names something but there is nothing there ("" when it was found or names nothing).
  std::string Resolve(const Node& holder) {
    ref = nullptr;
    if (path.empty()) return "";
    if (std::string why = path.problem(); !why.empty()) return "not a node path: " + why;
    Node* node = path.Resolve(holder);
    if (!node) return "names no node";
    if constexpr (std::is_same_v<T, Node>) {
      ref = node;
    } else {
      ref = node->GetComponent<T>();
      if (!ref.get()) return "names a node without a " + ComponentTypeName(typeid(T));
    }
    return "";
  }
};

template <class T>
struct FieldCodec<SceneLink<T>> {
  static Json Write(const SceneLink<T>& l) { return l.path.text(); }
  static SceneLink<T> Read(const Json& j) {
    return SceneLink<T>{FieldCodec<NodePath>::Read(j), {}};
  }
};

// The engine's way into link fields: TypeBuilder::Field registers every field type for which
// one of these exists, and the engine calls it before Awake.
template <class T>
void ResolveLinkField(SceneLink<T>& link, const Node& holder, const std::string& field,
                      const LinkMiss& miss) {
  if (std::string problem = link.Resolve(holder); !problem.empty()) miss(field, link.path, problem);
}
template <class T>
void ResolveLinkField(std::vector<SceneLink<T>>& links, const Node& holder,
                      const std::string& field, const LinkMiss& miss) {
  for (size_t i = 0; i < links.size(); ++i)
    ResolveLinkField(links[i], holder, field + "[" + std::to_string(i) + "]", miss);
}
template <class T, size_t N>
void ResolveLinkField(std::array<SceneLink<T>, N>& links, const Node& holder,
                      const std::string& field, const LinkMiss& miss) {
  for (size_t i = 0; i < N; ++i)
    ResolveLinkField(links[i], holder, field + "[" + std::to_string(i) + "]", miss);
}

}  // namespace vt
