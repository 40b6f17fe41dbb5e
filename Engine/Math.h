#pragma once
// The engine's math types: thin names over GLM so that game code reads as game code.

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace vt {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // stored as (x, y, z, w); glm's constructor takes (w, x, y, z)
using Matrix4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

// A colour with components 0..1, in the order red, green, blue, alpha.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline Quaternion IdentityRotation() {
  return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// Builds a quaternion from its components in storage order (x, y, z, w).
inline Quaternion QuaternionXYZW(float x, float y, float z, float w) {
  return Quaternion(w, x, y, z);
}

// Euler angles in degrees to a rotation. The engine's convention: the rotation about Z is applied
// first, then the one about X, then the one about Y (q = qY * qX * qZ), with right-handed axes,
// Y up. Rotate(v) on a node and the Euler forms of the tweens all use this order.
inline Quaternion EulerDegrees(const Vector3& degrees) {
  const Vector3 r = degrees * kDeg2Rad;
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

// A rotation of `degrees` about `axis` (normalised here; a zero axis gives no rotation).
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float len = glm::length(axis);
  if (len <= 1e-12f) return IdentityRotation();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

// The unit rotation nearest to q; a zero quaternion becomes the identity.
inline Quaternion NormalizedRotation(const Quaternion& q) {
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(len > 1e-12f) || !std::isfinite(len)) return IdentityRotation();
  return Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
}

}  // namespace vt
