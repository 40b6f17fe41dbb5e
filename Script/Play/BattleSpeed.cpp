#include "Script/Play/BattleSpeed.h"

#include <algorithm>

#include "Engine/Camera.h"
#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTouch.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Hud/MainUI.h"
#include "Script/Play/MainPlay.h"
#include "Script/Tween/MiniItween.h"

void BattleSpeed::Awake() {
  MiniItween::onGameClock = true;
}

void BattleSpeed::OnDestroy() {
  MiniItween::onGameClock = false;
  engine().time().SetTimeScale(1);
}

bool BattleSpeed::HeldOffBoard() const {
  const vt::Input& input = engine().input();
  if (!input.pointerHeld() && !input.pointerDown()) return false;
  const MainPlay* play = MainPlay::Self();
  const vt::Camera* camera = vt::Camera::Main(world());
  if (!play || !camera) return true;
  // The board's cells reach half a cell beyond the centres of the outer ones.
  const vt::Vector3 a = camera->WorldToScreenPoint(play->origin() + vt::Vector3(-0.5f, -0.5f, 0));
  const vt::Vector3 b = camera->WorldToScreenPoint(play->origin() + vt::Vector3(4.5f, 4.5f, 0));
  const vt::Vector2 p = input.pointerPosition();
  const bool onBoard = p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
                       p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
  return !onBoard;
}

float BattleSpeed::wanted() const {
  if (paused_) return 0;
  if (!turn_ || !SystemSettings::Get().fastBattle) return 1;
  return HeldOffBoard() ? kHeld : kFast;
}

void BattleSpeed::Apply() {
  const float scale = wanted();
  if (scale == written_) return;
  written_ = scale;
  engine().time().SetTimeScale(scale);
}

void BattleSpeed::Update() {
  const MainPlay* play = MainPlay::Self();
  const MainTouch* touch = play ? play->mainTouch.get() : nullptr;
  const bool open = touch && touch->touch_Key;
  // The gate shuts on a move (a release that moved a line, a tap on a five-run tile); once the
  // play is over, or an end panel shows, there is no turn to hurry.
  if (gateWasOpen_ && !open) turn_ = true;
  if (open || !play || play->playOver()) turn_ = false;
  gateWasOpen_ = open;
  Apply();
}

void BattleSpeed::BoardTakesMoves() {
  turn_ = false;
  gateWasOpen_ = true;
  Apply();
}

void BattleSpeed::SetPaused(bool paused) {
  paused_ = paused;
  Apply();
}

void BattleSpeed::Register(vt::TypeRegistry& registry) {
  registry.Add<BattleSpeed>("BattleSpeed")
      .Operation("BoardTakesMoves", &BattleSpeed::BoardTakesMoves);
}
