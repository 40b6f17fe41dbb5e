/*
 * Tips a node over, flattens it by a quarter and fades it out after a delay; Start records the
 * pose and every Update works from that record and the elapsed time, so no error builds up from
 * frame to frame.
 */
#include "Script/Combat/EnemyFall.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"

void EnemyFall::Start() {
  from_ = node().localRotation();
  scale_ = node().localScale();
}

void EnemyFall::Update() {
  elapsed_ += engine().time().deltaTime();
  // The floor of 1e-3 keeps a time of 0 from dividing by zero. With the defaults, 0.6 s gives (0.6
  // - 0.25) / 0.7 = 0.5, so eased is 0.25 and the tilt -17.5 degrees.
  const float u = std::clamp((elapsed_ - delay) / std::max(time, 1e-3f), 0.0f, 1.0f);
  if (u <= 0) return;
  const float eased = u * u;  // slow to start, then down it goes
  node().SetLocalRotation(from_ * vt::EulerDegrees({0, 0, tilt * eased}));
  node().SetLocalScale({scale_.x, scale_.y * (1 - 0.25f * eased), scale_.z});
  if (auto* renderer = node().GetComponent<vt::MeshRenderer>()) {
    vt::Color c = renderer->material()->color();
    c.a = 1 - u;
    renderer->material()->SetColor(c);
  }
}

void EnemyFall::Register(vt::TypeRegistry& registry) {
  registry.Add<EnemyFall>("EnemyFall")
      .Field("delay", &EnemyFall::delay)
      .Field("time", &EnemyFall::time)
      .Field("tilt", &EnemyFall::tilt);
}
