/*
 * Converts between world space, camera space and screen pixels for a perspective camera.
 * FieldOfViewAt and pixelRect feed both the projection matrix and ScreenPointToRay, so a point
 * drawn at a pixel and the ray through that pixel agree. A change to the framing or viewport rules
 * must keep both directions in step.
 */
#include "Engine/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

namespace vt {

// A camera marked isMain wins wherever it stands in the list, but a disabled one is passed over.
// Otherwise the first usable camera found is returned.
Camera* Camera::Main(World& world) {
  Camera* first = nullptr;
  for (Camera* c : world.FindAll<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->isMain) return c;
    if (!first) first = c;
  }
  return first;
}

Matrix4 Camera::viewMatrix() const {
  // The inverse of a rotation and a translation: the rotation transposed, then the position
  // carried back.
  const Matrix4 rotation = glm::mat4_cast(glm::conjugate(node().rotation()));
  const Vector3 p = node().position();
  Matrix4 view = rotation;
  // The position has to be turned as well: undoing "rotate, then add p" gives R^-1 * (x - p),
  // whose constant part is R^-1 * -p.
  view[3] = rotation * Vector4(-p, 1.0f);
  return view;
}

float Camera::FieldOfViewAt(float aspect) const {
  // Negated comparisons also send NaN to the plain field of view.
  if (!(minAspect > 0) || !(aspect > 0) || aspect >= minAspect) return fieldOfView;
  // Keep the horizontal half-width tan(h/2) = tan(v/2) * aspect of the framed shape.
  const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f) * minAspect / aspect;
  // With fieldOfView 60, minAspect 1.5 and aspect 0.75, the half-angle tangent doubles from 0.577
  // to 1.155, which gives about 98.2 degrees.
  return 2 * std::atan(tanHalf) / kDeg2Rad;
}

Matrix4 Camera::projectionMatrix(int screenW, int screenH) const {
  const Rect r = pixelRect(screenW, screenH);
  // An empty viewport gets an aspect of 1, which avoids a division by zero.
  const float aspect = r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
  return glm::perspectiveLH_NO(FieldOfViewAt(aspect) * kDeg2Rad, aspect, nearClipPlane,
                               farClipPlane);
}

// Clamps the edges rather than the size, so only the part on the screen remains: x = -0.25 and
// width = 0.5 on an 800 pixel screen give 200 pixels starting at 0. A negative width or height
// ends up as 0.
Rect Camera::pixelRect(int screenW, int screenH) const {
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
              y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

void Camera::ScreenSize(int& w, int& h) const {
  Platform& platform = engine().platform();
  w = platform.screenWidth();
  h = platform.screenHeight();
}

Rect Camera::pixelRect() const {
  int w, h;
  ScreenSize(w, h);
  return pixelRect(w, h);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  int w, h;
  ScreenSize(w, h);
  const Rect r = pixelRect(w, h);
  const Vector4 eye = viewMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix(w, h) * eye;
  // A point in the camera's own plane has no place on the screen; keep the numbers finite.
  if (std::abs(clip.w) < 1e-12f) clip.w = clip.w < 0 ? -1e-12f : 1e-12f;
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  // Maps -1..1 onto the viewport, so 0 lands at its centre. The depth is taken from camera space,
  // before the perspective divide.
  return {r.x + (nx + 1) * 0.5f * r.width, r.y + (ny + 1) * 0.5f * r.height, eye.z};
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
  const Rect r = pixelRect();
  // The inverse of the mapping in WorldToScreenPoint: the viewport's left edge gives -1 and its
  // right edge 1. Pixels outside it go beyond that range and still yield a ray.
  const float nx = r.width > 0 ? (pixel.x - r.x) / r.width * 2 - 1 : 0;
  const float ny = r.height > 0 ? (pixel.y - r.y) / r.height * 2 - 1 : 0;
  const float aspect = r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
  const float tanHalf = std::tan(FieldOfViewAt(aspect) * kDeg2Rad * 0.5f);
  // The point on the near plane, in the camera's axes.
  const Vector3 local(nx * tanHalf * aspect * nearClipPlane, ny * tanHalf * nearClipPlane,
                      nearClipPlane);
  const Quaternion rotation = node().rotation();
  Ray ray;
  ray.origin = node().position() + rotation * local;
  // The camera is the origin of local, so the same vector serves as offset to the near plane and
  // as direction.
  ray.direction = glm::normalize(rotation * local);
  return ray;
}

void Camera::Register(TypeRegistry& registry) {
  registry.Add<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("minAspect", &Camera::minAspect)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("isMain", &Camera::isMain)
      .Field("fog", &Camera::fog);
}

}  // namespace vt
