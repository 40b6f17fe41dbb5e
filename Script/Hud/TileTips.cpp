/*
 * Each frame Update either ages the line on screen or, with the board open, scans the play's tiles
 * for a kind that has not been explained yet.
 */
#include "Script/Hud/TileTips.h"

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Engine/TextMesh.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTouch.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Play/MainPlay.h"

namespace {

constexpr const char* kSpecialLine = "闪光块：消除时，为同色英雄充能技能";
constexpr const char* kFiveLine = "五连块：点一下，全队英雄都得充能";

}  // namespace

void TileTips::Start() {
  Show("");
}

void TileTips::Show(const std::string& text) {
  shown_ = text;
  left_ = time;
  if (!Line) return;
  Line->SetActive(!text.empty());
  if (auto* label = Line->GetComponent<vt::TextMesh>()) label->text = text;
}

void TileTips::Update() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  const MainTouch* touch = play->mainTouch.get();
  const bool open = touch && touch->touch_Key;
  if (!shown_.empty()) {
    // Unscaled time keeps the countdown running while the play is paused at time scale 0.
    left_ -= engine().time().unscaledDeltaTime();
    // A closed board ends the line early, unless the touch still reports that it is holding.
    if (!open && !(touch && touch->holding()))
      Show("");  // the next move is made
    else if (left_ <= 0)
      Show("");
    return;
  }
  if (!open || play->playOver() || !SystemSettings::Get().hints) return;
  bool special = false, five = false;
  for (const auto& t : play->TileG) {
    if (!t) continue;
    if (t->Value == 6) five = true;
    if (t->Value >= 11 && t->Value <= 15) special = true;
  }
  // One line at a time: with both kinds on the board the five-run line goes first, and the special
  // one can follow once shown_ is empty again.
  if (five && !SystemSettings::TipShown(kFiveTip)) {
    SystemSettings::MarkTipShown(kFiveTip);
    Show(kFiveLine);
  } else if (special && !SystemSettings::TipShown(kSpecialTip)) {
    SystemSettings::MarkTipShown(kSpecialTip);
    Show(kSpecialLine);
  }
}

void TileTips::Register(vt::TypeRegistry& registry) {
  registry.Add<TileTips>("TileTips").Field("Line", &TileTips::Line).Field("time", &TileTips::time);
}
