#pragma once
// A UI bar showing `value` between `minValue` and `maxValue`: its background fills its
// rectangle, its fill the part from the left that the value reaches. It draws both itself.

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace vt {

class TypeRegistry;

class Slider : public Component {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  Color backgroundColor{0.2f, 0.2f, 0.2f, 1};
  Color fillColor{0.2f, 0.8f, 0.2f, 1};

  // The value's place between min and max, 0..1 (0 when the range is empty).
  float normalizedValue() const;

  static void Register(TypeRegistry& registry);
};

}  // namespace vt
