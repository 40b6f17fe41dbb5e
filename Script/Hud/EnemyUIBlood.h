#pragma once
// One enemy's badge: its hit-point slider with the hit points written on it, its armour slider,
// its countdown in a round token, and a green token with the poison it takes each enemy phase
// (shown only while it is poisoned, when the hit-point bar turns green too). The HUD (MainUI)
// copies the first badge for the other six slots, reads the slider and label links from each
// and hands each badge its enemy's state.
//
// The countdown token is large and turns to `strikeColor` and beats (its size swells by
// `pulseScale` and back every `pulseTime` seconds of the game clock) while the enemy will strike
// in the next enemy phase, so the player sees the blow coming.

#include <cstdint>

#include "Engine/Component.h"
#include "Engine/Image.h"
#include "Engine/Math.h"
#include "Engine/Node.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class EnemyUIBlood : public vt::Component {
 public:
  SceneLink<vt::Slider> blood;
  SceneLink<vt::Slider> shell;
  SceneLink<vt::Text> txt;  // the countdown

  SceneLink<vt::Image> round;     // the countdown's token
  SceneLink<vt::Text> bloodTxt;   // the hit points, on the hit-point bar
  SceneLink<vt::Node> poison;     // the poison token
  SceneLink<vt::Text> poisonTxt;  // the poison per enemy phase, on it
  vt::Color roundColor{0.2f, 0.19f, 0.3f, 1};
  vt::Color txtColor{1, 0.9f, 0.45f, 1};
  vt::Color strikeColor{0.9f, 0.14f, 0.1f, 1};
  vt::Color strikeTxtColor{1, 1, 1, 1};
  vt::Color bloodColor{0.9f, 0.15f, 0.15f, 1};
  vt::Color poisonedBloodColor{0.3f, 0.8f, 0.25f, 1};
  float pulseScale = 1.16f;
  float pulseTime = 0.6f;

  void Awake() override;
  void Update() override;

  // The enemy's hit points (printed rounded down) and its poison per enemy phase (0: not
  // poisoned).
  void ShowHitPoints(float bloodNow, int32_t poisonPerPhase);
  // The countdown; `strikesNext`: the enemy strikes in the next enemy phase.
  void ShowCountdown(int32_t waitRoundNow, bool strikesNext);

  bool strikesNext() const { return strikesNext_; }

  static void Register(vt::TypeRegistry& registry);

 private:
  bool strikesNext_ = false;
  float pulseStart_ = 0;
  vt::Vector2 roundSize_{0, 0};  // the token's authored size
};
