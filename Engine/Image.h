#pragma once
// A UI picture: `sprite` (a picture path; empty: a plain quad of the colour) tinted by `color`,
// filling its rectangle. `fillAmount` (0..1) shows only that much of it, from the left.

#include <string>

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace vt {

class TypeRegistry;

class Image : public Component {
 public:
  std::string sprite;
  Color color = Color::White();
  float fillAmount = 1;

  static void Register(TypeRegistry& registry);
};

}  // namespace vt
