/*
 * Passes one registry to the static Register of each engine class listed here, and that call is
 * what adds the class. The overload without arguments runs the same list on the global registry,
 * so the two cannot drift apart.
 */
#include "Engine/EngineTypes.h"

#include "Engine/Animation.h"
#include "Engine/AudioSource.h"
#include "Engine/Button.h"
#include "Engine/Camera.h"
#include "Engine/Canvas.h"
#include "Engine/Collider.h"
#include "Engine/Image.h"
#include "Engine/MeshFilter.h"
#include "Engine/MeshRenderer.h"
#include "Engine/RectTransform.h"
#include "Engine/RenderSettings.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Engine/TextMesh.h"
#include "Engine/TypeRegistry.h"
#include "Engine/VerticalLayoutGroup.h"

namespace vt {

// A new engine class needs its own line here, or this call leaves it out of the registry.
void RegisterEngineTypes(TypeRegistry& registry) {
  MeshFilter::Register(registry);
  MeshRenderer::Register(registry);
  TextMesh::Register(registry);
  Camera::Register(registry);
  BoxCollider::Register(registry);
  FogSettings::Register(registry);
  Animation::Register(registry);
  AudioSource::Register(registry);
  Canvas::Register(registry);
  RectTransform::Register(registry);
  Text::Register(registry);
  Image::Register(registry);
  Slider::Register(registry);
  Button::Register(registry);
  VerticalLayoutGroup::Register(registry);
}

void RegisterEngineTypes() {
  RegisterEngineTypes(TypeRegistry::Global());
}

}  // namespace vt
