#include "Engine/Physics.h"

#include "Engine/Collider.h"
#include "Engine/World.h"

namespace vt::Physics {

bool Raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!(maxDistance >= 0)) return false;
  bool found = false;
  float best = maxDistance;
  for (BoxCollider* c : world.FindAll<BoxCollider>()) {
    if (!c->isActiveAndEnabled()) continue;
    float distance;
    Vector3 point;
    // Strictly nearer only: of two boxes at the same distance the first made wins.
    if (!c->Intersect(ray, best, distance, point) || (found && distance >= best)) continue;
    found = true;
    best = distance;
    hit.collider = c;
    hit.node = &c->node();
    hit.point = point;
    hit.distance = distance;
  }
  return found;
}

}  // namespace vt::Physics
