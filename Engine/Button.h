#pragma once
// A UI button: clicking it calls a registered operation. `target` is the node whose component
// gets the call, a node path seen from the button (Engine/NodePath.h): "." the button's own node
// (the default), "/A/B" from the world root, "A/B" below the button's node. It is looked up at
// each click, so the target may be built after the button. `component` is the type name of the
// component (empty: the first component on the target that has the operation), `operation` the
// operation's name.
//
// The engine clicks a button when the pointer goes down and up over it (the topmost shown
// button under the pointer). A button that is not interactable or not shown does nothing.

#include <string>

#include "Engine/Component.h"
#include "Engine/NodePath.h"

namespace vt {

class Node;
class TypeRegistry;

class Button : public Component {
 public:
  bool interactable = true;
  NodePath target{"."};
  std::string component;
  std::string operation;

  // Calls the operation; true if it was called. False (nothing happens) when the button is not
  // interactable or not shown, or when the target or operation cannot be found (logged).
  bool Click();
  // Why the last Click() did nothing ("" after a click that worked).
  const std::string& lastRefusal() const { return lastRefusal_; }

  // Enabled, on an active node, under an enabled canvas.
  bool isShown() const;
  // The node `target` names (nullptr if there is none).
  Node* ResolveTarget() const;

  static void Register(TypeRegistry& registry);

 private:
  std::string lastRefusal_;
};

}  // namespace vt
