#pragma once
// A felled enemy's last second on the stage: it keeps its hit picture and shake for a moment,
// then topples backwards and fades out, so a kill reads as one (its node is destroyed when the
// second is up, as before). Nothing of the play waits for it; it draws nothing from the random
// generator.

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace vt {
class TypeRegistry;
}

class EnemyFall : public vt::Component {
 public:
  float delay = 0.25f;  // the hit shows first
  float time = 0.7f;    // topple and fade
  float tilt = -70;     // degrees, about the view axis

  void Start() override;
  void Update() override;

  static void Register(vt::TypeRegistry& registry);

 private:
  float elapsed_ = 0;
  vt::Quaternion from_ = vt::IdentityRotation();
  vt::Vector3 scale_{1, 1, 1};
};
