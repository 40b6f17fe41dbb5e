/*
 * Moves one tile to and fro around a fixed centre, then puts it exactly there and removes itself.
 * On attaches the component and sets centre and direction; Update does the rest from elapsed
 * scaled time.
 */
#include "Script/Board/LineShake.h"

#include <cmath>
#include <numbers>

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Engine/TypeRegistry.h"

LineShake* LineShake::On(vt::Node& node, const vt::Vector3& centre, bool row) {
  // Two shakes on one node would both write its position, so older ones go first.
  for (auto* old : node.GetComponents<LineShake>()) vt::Destroy(old);
  auto* shake = node.AddComponent<LineShake>();
  shake->centre = centre;
  shake->along = row ? vt::Vector3(1, 0, 0) : vt::Vector3(0, 1, 0);
  return shake;
}

void LineShake::Update() {
  elapsed_ += engine().time().deltaTime();
  const float t = elapsed_ - delay;
  // The position is left alone during the delay, so the tween that eases the line home can finish.
  if (t < 0) return;
  // The second test catches a zero or negative time before the division below.
  if (t >= time || !(time > 0)) {
    node().SetPosition(centre);
    vt::Destroy(this);
    return;
  }
  const float u = t / time;
  // Three swings, fading out.
  const float swing = std::sin(u * 3 * 2 * std::numbers::pi_v<float>) * (1 - u);
  node().SetPosition(centre + along * (amplitude * swing));
}

void LineShake::Register(vt::TypeRegistry& registry) {
  registry.Add<LineShake>("LineShake")
      .Field("centre", &LineShake::centre)
      .Field("along", &LineShake::along)
      .Field("delay", &LineShake::delay)
      .Field("time", &LineShake::time)
      .Field("amplitude", &LineShake::amplitude);
}
