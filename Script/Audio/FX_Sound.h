#pragma once
// The sound of an effect: when the effect appears, one of its clips, picked at random, is handed
// to the sound manager to play after PlayTime seconds (if the player has sound on). With a single
// clip nothing is drawn, so the game's random numbers do not depend on the sound settings. On a
// node shown later (an end panel) it plays when the node is first shown.

#include <string>
#include <vector>

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class FX_Sound : public vt::Component {
 public:
  float PlayTime = 0;                // seconds before the clip plays
  std::vector<std::string> SoundFX;  // the clips, as resource paths ("Sound/Katana")

  void Start() override;

  static void Register(vt::TypeRegistry& registry);
};
