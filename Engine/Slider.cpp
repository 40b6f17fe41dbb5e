/*
 * Computes how full a slider is and exposes its fields to data by name.
 */
#include "Engine/Slider.h"

#include <algorithm>

#include "Engine/TypeRegistry.h"

namespace vt {

float Slider::normalizedValue() const {
  // Negated so that a NaN bound, like an empty range, gives 0 before the division.
  if (!(maxValue > minValue)) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Register(TypeRegistry& registry) {
  registry.Add<Slider>("Slider")
      .Field("value", &Slider::value)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("backgroundColor", &Slider::backgroundColor)
      .Field("fillColor", &Slider::fillColor);
}

}  // namespace vt
