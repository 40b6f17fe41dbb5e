#pragma once
// Ray casts against the scene's box colliders.

#include "Engine/Math.h"

namespace vt {

class BoxCollider;
class Node;
class World;

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // normalised
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Node* node = nullptr;
  Vector3 point{0, 0, 0};  // world
  float distance = 0;      // from the ray's origin, world units
};

namespace Physics {
// The nearest enabled BoxCollider on an active node hit by the ray within maxDistance. A ray
// starting inside a box hits it at distance 0. False (and `hit` untouched) when nothing is hit.
bool Raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f);
}  // namespace Physics

}  // namespace vt
