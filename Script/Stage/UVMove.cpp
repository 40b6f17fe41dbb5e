#include "Script/Stage/UVMove.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

void UVMove::Start() {
  SetOffset(0);
  createTime_ = engine().time().time();
  vt::Destroy(this, moveTime);
}

void UVMove::Update() {
  // A zero-length walk has nothing to scroll; it only waits for its removal.
  if (!(moveTime > 0)) return;
  SetOffset((engine().time().time() - createTime_) / moveTime);
}

void UVMove::OnDestroy() {
  SetOffset(0);
}

void UVMove::SetOffset(float v) {
  for (const auto& mat : matGroup)
    if (mat) mat->SetTextureOffset(vt::Material::kMainTexture, vt::Vector2(0, v));
}

void UVMove::Register(vt::TypeRegistry& registry) {
  registry.Add<UVMove>("UVMove").Field("moveTime", &UVMove::moveTime);
}
