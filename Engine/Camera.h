#pragma once
// A camera: looks along its node's local +Z, with Y up and X right (left-handed), and draws a
// perspective view into its viewport `rect` (fractions of the screen: x, y, width, height from
// the bottom left). Cameras draw in order of `depth`, lower first. The view ignores the node's
// scale.

#include <array>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/NamedEnum.h"
#include "Engine/Physics.h"
#include "Engine/Rect.h"

namespace vt {

class TypeRegistry;
class World;

class Camera : public Component {
 public:
  // What the camera clears before drawing: colour and depth, depth only, nothing.
  enum class ClearFlags { Color, Depth, Nothing };

  float fieldOfView = 60;  // vertical, degrees
  // The narrowest viewport shape (width over height) the view is framed for: on a narrower
  // viewport the vertical field of view widens so that the view keeps the width it has at this
  // shape. 0: the vertical field of view holds at every shape.
  float minAspect = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};
  float depth = 0;
  ClearFlags clearFlags = ClearFlags::Color;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool isMain = false;
  // Whether the scene's fog shows in this camera's view (a camera close over the board can keep
  // it clear while the scenery camera is fogged).
  bool fog = true;

  // The first enabled camera on an active node marked isMain; else the first enabled camera on
  // an active node; nullptr if there is none.
  static Camera* Main(World& world);

  // World to camera space: the inverse of the node's world position and rotation.
  Matrix4 viewMatrix() const;
  // The vertical field of view (degrees) the camera draws with on a viewport of that shape.
  float FieldOfViewAt(float aspect) const;
  // Camera space to clip space for a screen of that size (the aspect of this camera's viewport).
  Matrix4 projectionMatrix(int screenW, int screenH) const;
  // The viewport in pixels on a screen of that size.
  Rect pixelRect(int screenW, int screenH) const;
  // On the engine's screen (its platform's size).
  Rect pixelRect() const;

  // A world point to the screen: x and y in pixels from the bottom left, z the distance in
  // front of the camera along its forward axis (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The ray from the camera through a screen point (pixels from the bottom left), starting on
  // the near plane.
  Ray ScreenPointToRay(const Vector2& pixel) const;

  static void Register(TypeRegistry& registry);

 private:
  void ScreenSize(int& w, int& h) const;
};

template <>
struct EnumNames<Camera::ClearFlags> {
  static constexpr std::array names{"Color", "Depth", "Nothing"};
};
template <>
struct FieldCodec<Camera::ClearFlags> : NamedEnumCodec<Camera::ClearFlags> {};

}  // namespace vt
