#pragma once
// A text drawn in the 3D scene at its node, facing the camera plane (the node's rotation turns
// it). `characterSize` is world units per em at `fontSize`; `anchor` is the point of the text's
// box that sits at the node, `alignment` how its lines line up. Measuring and drawing the glyphs
// is the renderer's business. `outlineWidth` (in ems, 0 for none) rings every glyph with
// `outlineColor`, so the text reads over any background; a renderer without outlines ignores it.

#include <string>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/TextLayout.h"

namespace vt {

class TypeRegistry;

class TextMesh : public Component {
 public:
  std::string text;  // UTF-8
  float characterSize = 0.1f;
  int fontSize = 48;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;

  static void Register(TypeRegistry& registry);
};

}  // namespace vt
