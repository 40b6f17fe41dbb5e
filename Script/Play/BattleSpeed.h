#pragma once
// How fast a play's clock runs, through the engine's time scale. The opening of a play, the
// board waiting for a move and the end panels always run at normal speed. With fast battle on
// (the settings file), a turn runs kFast times as fast from the release of the move until the
// board takes the next one, and kHeld times as fast while a finger is held anywhere off the
// board. With fast battle off the clock is never sped up, finger or not, so every timing of the
// turn is the game's own. The exit's confirm panel pauses the play (time scale 0).
//
// The scale is written only when what this component wants changes, so a time-scale tween of
// the tween library runs as it would in between. Everything on the scaled clock follows (delayed
// calls, routines, animations, and the play's tweens: a play runs them on the scaled clock,
// MiniItween::onGameClock); what must keep real time (a sound's length, the save notice, the
// reward's wall clock) reads the real-time clock. Leaving the scene puts the scale back to 1.
//
// It stands on the board's node beside the input (MainTouch), which tells it when the board
// takes moves again, so that not one frame of a waiting board runs fast.

#include "Engine/Component.h"

namespace vt {
class TypeRegistry;
}

class BattleSpeed : public vt::Component {
 public:
  static constexpr float kFast = 2.25f;
  static constexpr float kHeld = 3;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The board takes moves again: the turn is over, normal speed from the next frame on.
  void BoardTakesMoves();
  // Pauses the play, or lets it go on.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // A turn is running: a move was made and the board has not taken the next one.
  bool turnRunning() const { return turn_; }
  // The speed asked for now (0 while paused).
  float wanted() const;

  static void Register(vt::TypeRegistry& registry);

 private:
  // A finger is down off the board.
  bool HeldOffBoard() const;
  void Apply();

  bool turn_ = false;
  bool gateWasOpen_ = false;
  bool paused_ = false;
  float written_ = -1;  // the scale last written
};
