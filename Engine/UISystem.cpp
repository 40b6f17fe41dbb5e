/*
 * Runs the UI over the node trees of the canvases: lays out tracked groups, turns pointer presses
 * into button clicks, lists what is shown and appends the draw entries. Painting and hit testing
 * share CanvasesInOrder and WalkCanvas, so the button found under the pointer is the one painted
 * last there. The pressed button is kept in pressed_ between frames; HandleInput sets it and
 * AppendTo reads it to darken that button.
 */
#include "Engine/UISystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Button.h"
#include "Engine/Canvas.h"
#include "Engine/DrawList.h"
#include "Engine/Engine.h"
#include "Engine/Image.h"
#include "Engine/Input.h"
#include "Engine/NodePath.h"
#include "Engine/RectTransform.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Engine/VerticalLayoutGroup.h"

namespace vt {
namespace {

// Built from the node upwards, each parent's name put in front, as in "Canvas/Panel/Play".
std::string PathOf(const Node& node) {
  std::string path = node.name;
  for (const Node* n = node.parent(); n; n = n->parent()) path = n->name + "/" + path;
  return path;
}

// Visits the active nodes of a canvas's tree depth first, a node before its children.
void Walk(const Node& node, const std::function<void(const Node&)>& visit) {
  // Returning here also cuts off the whole subtree, so visitors never see a child of a hidden or
  // dying node.
  if (!node.activeInHierarchy() || node.IsDestroyRequested()) return;
  visit(node);
  for (const auto& child : node.children()) Walk(*child, visit);
}

// The same walk, with each node's placement worked out from its parent's on the way down.
void WalkPlaced(const Node& node, const UIPlacement& parent,
                const std::function<void(const Node&, const UIPlacement&)>& visit) {
  if (!node.activeInHierarchy() || node.IsDestroyRequested()) return;
  const UIPlacement placed = PlaceUI(node, parent);
  visit(node, placed);
  for (const auto& child : node.children()) WalkPlaced(*child, placed, visit);
}

void WalkCanvas(const Canvas& canvas,
                const std::function<void(const Node&, const UIPlacement&)>& visit) {
  // The canvas's own node has no placed parent, so it starts from a default UIPlacement.
  WalkPlaced(canvas.node(), UIPlacement{}, visit);
}

// Covers the component only; the walks have already skipped inactive nodes.
bool Shown(const Component& c) {
  return c.enabled() && !c.IsDestroyRequested();
}

// The label of a button: a Text on its own node, else the first one below it.
const Text* LabelOf(const Node& node) {
  // A Text counts here even when it is disabled, since only child nodes are tested for being
  // active.
  if (const Text* t = node.GetComponent<Text>()) return t;
  for (const auto& child : node.children())
    if (child->activeInHierarchy())
      if (const Text* t = LabelOf(*child)) return t;
  return nullptr;
}

// How a button shows its state on everything drawn on or below it: a button that cannot be
// pressed is drained of colour and dimmed; one held down is darker until it is let go.
enum class ButtonLook { Normal, Disabled, Held };

// The nearest button at or above the node decides, and a disabled one looks disabled even while
// held. The search ends at the first canvas, after checking that canvas's own node for a button.
ButtonLook LookOf(const Node& node, const Button* held) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (const Button* b = n->GetComponent<Button>()) {
      if (!b->interactable) return ButtonLook::Disabled;
      return b == held ? ButtonLook::Held : ButtonLook::Normal;
    }
    if (n->GetComponent<Canvas>()) break;
  }
  return ButtonLook::Normal;
}

Color Look(Color c, ButtonLook look) {
  if (look == ButtonLook::Disabled) {
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Moves each channel 80% of the way to grey, then dims it to 60%. Pure red has grey 0.3, so
    // its red becomes (1 - 0.56) * 0.6 = 0.264 and its green 0.24 * 0.6 = 0.144.
    auto drain = [grey](float v) { return (v + (grey - v) * 0.8f) * 0.6f; };
    return {drain(c.r), drain(c.g), drain(c.b), c.a * 0.85f};
  }
  if (look == ButtonLook::Held) return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a};
  return c;
}

}  // namespace

std::vector<Canvas*> UISystem::CanvasesInOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : engine_.world().FindAll<Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    // A canvas inside another one paints as part of its tree.
    if (c->node().parent() && CanvasOf(*c->node().parent())) continue;
    out.push_back(c);
  }
  // Lowest order first, so higher canvases paint over lower ones; the stable sort keeps ties in
  // the order FindAll gave.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UISystem::Track(VerticalLayoutGroup* group) {
  for (const Ref<VerticalLayoutGroup>& g : groups_)
    if (g.get() == group) return;
  groups_.emplace_back(group);
}

void UISystem::Untrack(VerticalLayoutGroup* group) {
  // Also drops entries whose group no longer exists, so dead references do not pile up.
  std::erase_if(
      groups_, [group](const Ref<VerticalLayoutGroup>& g) { return !g.get() || g.get() == group; });
}

void UISystem::LayoutAll() {
  // The loop below goes by index and rereads the size, so a group tracked during a Layout call
  // would not invalidate it.
  if (groups_.empty()) return;
  // In creation order, so a group inside another is laid out after it when made after it.
  for (size_t i = 0; i < groups_.size(); ++i)
    if (VerticalLayoutGroup* g = groups_[i].get();
        g && !g->IsDestroyRequested() && g->isActiveAndEnabled())
      g->Layout();
}

Button* UISystem::ButtonAt(const Vector2& pixel) const {
  Button* top = nullptr;
  for (Canvas* canvas : CanvasesInOrder())
    WalkCanvas(*canvas, [&](const Node& node, const UIPlacement& placed) {
      // Later matches overwrite earlier ones, leaving the topmost. A button that is not
      // interactable is passed over, so one beneath it can take the press.
      for (Button* b : node.GetComponents<Button>())
        if (Shown(*b) && b->interactable && placed.rect.Contains(pixel)) top = b;
    });
  return top;
}

Button* UISystem::FindButton(std::string_view path) const {
  Node* node = NodePath(std::string(path)).Resolve(engine_.world());
  return node ? node->GetComponent<Button>() : nullptr;
}

void UISystem::HandleInput(Input& input) {
  // Down is handled before up, so a press and release arriving in the same frame still click.
  if (input.pointerDown()) {
    Button* b = ButtonAt(input.pointerPosition());
    pressed_ = Ref<Button>(b);
    // Only a press on a button marks the pointer as over the UI; one on a plain image or text does
    // not.
    if (b) input.SetPointerOverUI(true);
  }
  if (input.pointerUp()) {
    Button* b = pressed_.get();
    // Emptied before Click, so whatever the click runs finds no button held.
    pressed_ = Ref<Button>();
    // Clicks only if the release lands on the button that was pressed. One destroyed, hidden or
    // made non-interactable in between gets no click.
    if (b && ButtonAt(input.pointerPosition()) == b) b->Click();
  }
}

std::vector<UIElementInfo> UISystem::ShownElements() const {
  std::vector<UIElementInfo> out;
  for (Canvas* canvas : CanvasesInOrder())
    Walk(canvas->node(), [&](const Node& node) {
      for (const auto& c : node.components()) {
        if (!Shown(*c)) continue;
        UIElementInfo info;
        if (const auto* t = dynamic_cast<const Text*>(c.get())) {
          info.kind = "text";
          info.text = t->text;
        } else if (dynamic_cast<const Image*>(c.get())) {
          info.kind = "image";
        } else if (dynamic_cast<const Slider*>(c.get())) {
          info.kind = "slider";
        } else if (const auto* b = dynamic_cast<const Button*>(c.get())) {
          info.kind = "button";
          // The label's Text is also listed as an element of its own if it is shown.
          if (const Text* label = LabelOf(node)) info.text = label->text;
          info.interactable = b->interactable;
          info.op = b->operation;
        } else {
          continue;
        }
        info.path = PathOf(node);
        info.rect = UIRectOf(node);
        out.push_back(std::move(info));
      }
    });
  return out;
}

void UISystem::AppendTo(DrawList& list) const {
  for (Canvas* canvas : CanvasesInOrder()) {
    WalkCanvas(*canvas, [&](const Node& node, const UIPlacement& placed) {
      const Rect& r = placed.rect;
      // Applies to images and texts; sliders keep their own colours.
      const ButtonLook look = LookOf(node, pressed_.get());
      for (const auto& c : node.components()) {
        if (!Shown(*c)) continue;
        if (const auto* img = dynamic_cast<const Image*>(c.get())) {
          const float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
          if (fill <= 0) continue;
          DrawUI d;
          d.kind = DrawUI::Kind::Image;
          d.x = r.x, d.y = r.y, d.w = r.width * fill, d.h = r.height;
          d.texture = img->sprite;
          // Cut together with the width, so the sprite is cropped, not squeezed: fill 0.25 on a
          // 200-wide rectangle draws 50 wide with u1 at 0.25.
          d.u1 = fill;
          d.color = Look(img->color, look);
          list.ui.push_back(std::move(d));
        } else if (const auto* s = dynamic_cast<const Slider*>(c.get())) {
          DrawUI back;
          back.x = r.x, back.y = r.y, back.w = r.width, back.h = r.height;
          back.color = s->backgroundColor;
          list.ui.push_back(back);
          // Pushed after the background so that it lies on top; at 0 no fill entry is added.
          if (const float f = s->normalizedValue(); f > 0) {
            DrawUI fill = back;
            fill.w = r.width * f;
            fill.color = s->fillColor;
            list.ui.push_back(fill);
          }
        } else if (const auto* t = dynamic_cast<const Text*>(c.get())) {
          if (t->text.empty()) continue;
          // The letters grow and shrink with the node, as its rectangle does; a node shrunk to
          // nothing shows none.
          if (placed.unit.y == 0) continue;
          DrawUI d;
          d.kind = DrawUI::Kind::Text;
          d.x = r.x, d.y = r.y, d.w = r.width, d.h = r.height;
          d.color = Look(t->color, look);
          d.text = t->text;
          // The absolute value keeps a mirrored node's size positive, and the floor of 1 keeps
          // tiny text from rounding to 0: size 32 at scale 0.5 gives 16, at 0.01 gives 1.
          d.fontSize =
              std::max(1, static_cast<int>(std::lround(t->fontSize * std::abs(placed.unit.y))));
          // Passed as the enum's number, counted row by row, so MiddleCenter is 4; reordering
          // TextAnchor changes what the draw list carries.
          d.alignment = static_cast<int>(t->alignment);
          list.ui.push_back(std::move(d));
        }
      }
    });
  }
}

}  // namespace vt
