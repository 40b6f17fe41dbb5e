#pragma once
// A UI label: its text drawn in its rectangle at `fontSize` (reference units, scaled by the
// canvas), kept to the part of the rectangle `alignment` names.

#include <string>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/TextLayout.h"

namespace vt {

class TypeRegistry;

class Text : public Component {
 public:
  std::string text;  // UTF-8
  int fontSize = 32;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;

  static void Register(TypeRegistry& registry);
};

}  // namespace vt
