#pragma once
// The one way content names a node: component links, a button's target, a prefab instance's
// overrides, an animation curve's node and the automation's requests all read a NodePath.
//
//   ""        no node at all (an empty link)
//   "."       the holder's own node (the node of the component that holds the path, the
//             instance an override changes, the animated node)
//   "A/B"     below the holder: its child A, then A's child B
//   "/A/B"    from the world root: the root node A, then its child B
//
// Names are separated by single slashes; a name is any text without a slash other than "." and
// "..". Anything else ("A//B", "A/", "/", "./A") is not a path: reading it from data is a field
// error, and resolving it finds nothing. Where there is no holder (the automation), a path
// without the leading slash also reads from the root.

#include <string>
#include <string_view>

#include "Engine/FieldCodec.h"

namespace vt {

class Node;
class World;

class NodePath {
 public:
  NodePath() = default;
  // Any text; `problem()` says whether it is a path.
  NodePath(std::string text) : text_(std::move(text)) {}  // NOLINT: a path reads as its text
  NodePath(const char* text) : text_(text) {}             // NOLINT

  const std::string& text() const { return text_; }
  // No node at all ("").
  bool empty() const { return text_.empty(); }
  // The holder itself (".").
  bool self() const { return text_ == "."; }
  // From the world root ("/A/B").
  bool fromRoot() const { return !text_.empty() && text_.front() == '/'; }

  // Why the text is not a path ("" when it is one).
  std::string problem() const { return Problem(text_); }
  static std::string Problem(std::string_view text);

  // The node this path names, seen from `holder`; nullptr for the empty path, a path that is not
  // one, or one that names no node.
  Node* Resolve(const Node& holder) const;
  // The node this path names with no holder: "/A/B" and "A/B" both from the root; "." and ""
  // name nothing.
  Node* Resolve(const World& world) const;

  // The path of a node beside the one this path names: its last name replaced by `name` ("A/B"
  // gives "A/name", "/B" gives "/name"). Empty for the empty path and ".".
  NodePath Sibling(std::string_view name) const;

  friend bool operator==(const NodePath&, const NodePath&) = default;

 private:
  std::string text_;
};

// In data as its text; a text that is not a path is a field error naming why.
template <>
struct FieldCodec<NodePath> {
  static Json Write(const NodePath& p) { return p.text(); }
  static NodePath Read(const Json& j) {
    NodePath p(FieldCodec<std::string>::Read(j));
    if (std::string why = p.problem(); !why.empty())
      throw FieldError(
          "expected a node path (\"\" none, \".\" the holder, \"A/B\" below it, "
          "\"/A/B\" from the root), got " +
          DescribeJson(j) + ": " + why);
    return p;
  }
};

}  // namespace vt
