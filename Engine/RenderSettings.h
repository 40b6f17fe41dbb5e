#pragma once
// Scene-wide render settings: linear fog by distance from the camera. The engine holds one
// RenderSettings (Engine::renderSettings()); a scene load resets it to these defaults before
// the new scene is built. A FogSettings component in a scene applies its values in Awake, so a
// scene sets its fog as data.

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace vt {

class TypeRegistry;

struct RenderSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;

  // How much of the fog colour a point at `distance` from the camera takes: 0 before the start
  // distance, 1 from the end distance on, linear between (0 with fog off).
  float FogAmount(float distance) const;
};

class FogSettings : public Component {
 public:
  bool fog = true;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;

  void Awake() override;
  static void Register(TypeRegistry& registry);
};

}  // namespace vt
