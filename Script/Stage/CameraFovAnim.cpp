/*
 * Blends a camera's view by elapsed clock time, so uneven frames do not change its pace.
 */
#include "Script/Stage/CameraFovAnim.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/FieldCodec.h"
#include "Engine/TypeRegistry.h"
#include "Script/Play/MainPlay.h"

void CameraFovAnim::Start() {
  starTime_ = engine().time().time();
  oldFov_ = cam ? cam->fieldOfView : fov;
  vt::Destroy(this, fovTime);
}

void CameraFovAnim::Update() {
  if (!cam) return;
  // Going from 35 to 45 over 1 second, half a second in gives t = 0.5 and a view of 40. A zero or
  // negative fovTime skips the division and jumps to the target.
  const float t =
      fovTime > 0 ? std::clamp((engine().time().time() - starTime_) / fovTime, 0.0f, 1.0f) : 1.0f;
  cam->fieldOfView = oldFov_ + (fov - oldFov_) * t;
}

void CameraFovAnim::OnDestroy() {
  if (MainPlay* play = MainPlay::Self()) play->ShowEnemyAllBlood();
  if (cam) cam->fieldOfView = fov;
}

void CameraFovAnim::Register(vt::TypeRegistry& registry) {
  registry.Add<CameraFovAnim>("CameraFovAnim")
      .Field("cam", &CameraFovAnim::cam)
      .Field("fov", &CameraFovAnim::fov)
      .Field("fovTime", &CameraFovAnim::fovTime);
}
