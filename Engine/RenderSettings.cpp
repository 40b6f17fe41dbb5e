/*
 * Computes linear fog by distance and lets a scene component copy its fog values into the engine's
 * settings when it awakes.
 */
#include "Engine/RenderSettings.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

namespace vt {

float RenderSettings::FogAmount(float distance) const {
  if (!fog) return 0;
  // An empty or reversed range becomes a hard step at the end distance, which also keeps the
  // division below from dividing by zero.
  if (!(fogEndDistance > fogStartDistance)) return distance >= fogEndDistance ? 1.0f : 0.0f;
  // From 0 to 300, a distance of 75 gives 0.25.
  return std::clamp((distance - fogStartDistance) / (fogEndDistance - fogStartDistance), 0.0f,
                    1.0f);
}

void FogSettings::Awake() {
  RenderSettings& s = engine().renderSettings();
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
}

void FogSettings::Register(TypeRegistry& registry) {
  registry.Add<FogSettings>("FogSettings")
      .Field("fog", &FogSettings::fog)
      .Field("fogColor", &FogSettings::fogColor)
      .Field("fogStartDistance", &FogSettings::fogStartDistance)
      .Field("fogEndDistance", &FogSettings::fogEndDistance);
}

}  // namespace vt
