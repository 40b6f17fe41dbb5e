#pragma once
// The engine's side of the screen-space UI: lays out layout groups, turns pointer presses into
// button clicks, lists what is shown (for the automation driver) and puts the UI into the
// frame's draw list.
//
// A UI element is shown when its component is enabled, its node active and its canvas enabled.
// Paint order: canvases by sortingOrder, then each canvas's tree depth first, a node before its
// children. The topmost element under the pointer is the last one painted there.

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Button.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Rect.h"
#include "Engine/VerticalLayoutGroup.h"

namespace vt {

class Button;
class Canvas;
class Engine;
class Input;
class Node;
struct DrawList;

struct UIElementInfo {
  std::string path;  // node path from the world root, names joined by '/'
  std::string kind;  // "text", "image", "slider", "button"
  std::string text;  // a label's text; for a button the text of its first Text child
  bool interactable = false;
  std::string op;  // a button's operation
  Rect rect;       // where it is drawn: screen pixels from the bottom left
};

class UISystem {
 public:
  explicit UISystem(Engine& engine) : engine_(engine) {}

  std::vector<UIElementInfo> ShownElements() const;
  // The button on the node at a node path read from the world root ("/A/B", or "A/B" as the
  // `ui` list writes it); nullptr if there is none.
  Button* FindButton(std::string_view path) const;
  // The topmost shown, interactable button whose rectangle holds the pixel; nullptr if none.
  Button* ButtonAt(const Vector2& pixel) const;

  // Layout groups tell the system they exist (Awake) and are gone (OnDestroy), so the frame
  // loop lays out only those, without looking through the scene.
  void Track(VerticalLayoutGroup* group);
  void Untrack(VerticalLayoutGroup* group);

  // --- Frame steps, called by the engine ---------------------------------------------------
  void LayoutAll();
  // A press that starts over a shown, interactable button marks the pointer as over the UI; a
  // release over the same button clicks it.
  void HandleInput(Input& input);
  void AppendTo(DrawList& list) const;

  // Canvases in paint order (enabled, on active nodes).
  std::vector<Canvas*> CanvasesInOrder() const;

 private:
  Engine& engine_;
  Ref<Button> pressed_;
  std::vector<Ref<VerticalLayoutGroup>> groups_;
};

}  // namespace vt
