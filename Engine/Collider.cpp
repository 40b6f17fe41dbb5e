#include "Engine/Collider.h"

#include <cmath>
#include <utility>

#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"

namespace vt {

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, float& distance,
                            Vector3& point) const {
  const Matrix4& toWorld = node().localToWorld();
  // A box squashed flat by a zero scale has no inside to hit.
  if (std::abs(glm::determinant(toWorld)) < 1e-18f) return false;
  const Matrix4 toLocal = glm::inverse(toWorld);
  // The ray in the box's own space. The mapping is linear, so a point at parameter t there is
  // the point at t in the world: t stays the world distance along the normalised ray.
  const Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1.0f));
  const Vector3 d = Vector3(toLocal * Vector4(ray.direction, 0.0f));
  const Vector3 half = glm::abs(size) * 0.5f;
  const Vector3 lo = center - half, hi = center + half;
  float tNear = 0, tFar = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;  // parallel and outside
      continue;
    }
    float t0 = (lo[axis] - o[axis]) / d[axis];
    float t1 = (hi[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  distance = tNear;
  point = ray.GetPoint(tNear);
  return true;
}

void BoxCollider::Register(TypeRegistry& registry) {
  registry.Add<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
}

}  // namespace vt
