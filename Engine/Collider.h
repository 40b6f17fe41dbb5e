#pragma once
// A box the pointer can hit (Physics::Raycast): `center` and `size` in the node's local space,
// oriented and scaled by the node's world transform. The component's enabled flag switches it
// on and off.

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Physics.h"

namespace vt {

class TypeRegistry;

class BoxCollider : public Component {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  // Where the ray first meets the box (whatever the enabled flag): its distance along the ray
  // and the world point. A ray starting inside the box meets it at distance 0.
  bool Intersect(const Ray& ray, float maxDistance, float& distance, Vector3& point) const;

  static void Register(TypeRegistry& registry);
};

}  // namespace vt
