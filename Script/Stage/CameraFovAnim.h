#pragma once
// A change of the scene camera's field of view: from the view it has when this starts to `fov`
// over fovTime seconds, linearly, then it removes itself. On removal the camera is left exactly
// at `fov`, and the enemy bars are placed again for the new view.

#include "Engine/Camera.h"
#include "Engine/Component.h"
#include "Engine/Object.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class CameraFovAnim : public vt::Component {
 public:
  vt::Ref<vt::Camera> cam;
  float fov = 45;     // target field of view, degrees
  float fovTime = 1;  // seconds

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  float starTime() const { return starTime_; }
  float oldFov() const { return oldFov_; }

  static void Register(vt::TypeRegistry& registry);

 private:
  float starTime_ = 0;  // scene clock at the start
  float oldFov_ = 0;    // the camera's view at the start
};
