/*
 * Checks the text of a node path and finds the node it names. Both Resolve overloads put the text
 * through Problem first, so a malformed path gives nullptr without reaching Find; they differ in
 * whether there is a holder for "." and for paths with no leading slash.
 */
#include "Engine/NodePath.h"

#include "Engine/Node.h"
#include "Engine/World.h"

namespace vt {

std::string NodePath::Problem(std::string_view text) {
  if (text.empty() || text == ".") return "";
  std::string_view names = text.front() == '/' ? text.substr(1) : text;
  if (names.empty()) return "a slash alone names no node";
  // Each pass checks one name, then drops it with its slash. "A/" leaves an empty rest after the
  // first pass, so the second reports the missing name.
  for (;;) {
    const size_t slash = names.find('/');
    const std::string_view name = names.substr(0, slash);
    if (name.empty()) return "a name between two slashes, or after the last one, is missing";
    if (name == ".") return "\".\" is not a name (\".\" alone is the holder)";
    if (name == "..") return "\"..\" is not a name (a path goes down from the holder or the root)";
    if (slash == std::string_view::npos) return "";
    names.remove_prefix(slash + 1);
  }
}

Node* NodePath::Resolve(const Node& holder) const {
  if (text_.empty() || !problem().empty()) return nullptr;
  if (self()) return const_cast<Node*>(&holder);
  if (fromRoot()) return holder.world().Find(std::string_view(text_).substr(1));
  return holder.Find(text_);
}

Node* NodePath::Resolve(const World& world) const {
  if (text_.empty() || self() || !problem().empty()) return nullptr;
  return world.Find(fromRoot() ? std::string_view(text_).substr(1) : std::string_view(text_));
}

NodePath NodePath::Sibling(std::string_view name) const {
  if (text_.empty() || self()) return {};
  const size_t slash = text_.find_last_of('/');
  // The cut keeps the slash: "/B" with name "C" gives "/C", and a lone "B" gives "C".
  return NodePath((slash == std::string::npos ? std::string() : text_.substr(0, slash + 1)) +
                  std::string(name));
}

}  // namespace vt
