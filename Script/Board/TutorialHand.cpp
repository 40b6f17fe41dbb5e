/*
 * Plays a looping demonstration of one drag until the player has made a move. Update decides once
 * whether the lesson applies, then follows the input gate: while it is open and no line is held, a
 * move is picked if the hand is hidden, and Place poses the hand from a looping clock. Finish ends
 * the lesson, and finished_ then stops Update at its first line.
 */
#include "Script/Board/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/TextMesh.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTouch.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Play/MainPlay.h"

namespace {

constexpr const char* kLine = "沿这一行拖动，连成三块同色";

// Eases from 0 to 1 with a gentle start and end: 0.25 gives about 0.16. The clamp holds the hand
// still before and after the slide.
float Smooth(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

}  // namespace

void TutorialHand::Start() {
  Show(false);
}

void TutorialHand::Show(bool on) {
  showing_ = on;
  if (Hand) Hand->SetActive(on);
  if (Caption) Caption->SetActive(on);
}

void TutorialHand::Finish() {
  // The tip is marked only if the hand has been shown; a play that ends before that leaves the
  // lesson due another time.
  if (showing_ || sawOpen_) SystemSettings::MarkTipShown(kTip);
  finished_ = true;
  Show(false);
}

void TutorialHand::Update() {
  if (finished_) return;
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  if (!decided_) {
    // Decided only once a play controller exists; until then each frame tries again.
    decided_ = true;
    const bool firstStage = play->Story_Key && play->VolumeID == 0 && play->ChapterID == 0;
    if (!firstStage || !SystemSettings::Get().hints || SystemSettings::TipShown(kTip)) {
      finished_ = true;
      Show(false);
      return;
    }
  }
  if (play->playOver() || play->Level != 0) {
    Finish();
    return;
  }
  MainTouch* touch = play->mainTouch.get();
  const bool open = touch && touch->touch_Key;
  // sawOpen_ keeps the gate's closed state before the first showing from being taken for a made
  // move.
  if (sawOpen_ && !open && !(touch && touch->holding())) {
    Finish();  // the gate closed with no line held: the first move is made
    return;
  }
  // An open gate implies a non-null touch, so holding() is reached only with a valid pointer.
  if (!open || touch->holding()) {
    if (showing_) Show(false);
    return;
  }
  if (!showing_) {
    const BoardRules::Best best = BoardRules::BestMove(play->TileDATA, play->UseKey);
    if (!best.found) return;  // no drag makes a run now: nothing to show
    move_ = best.move;
    // The hand presses the line's tile at the middle of the board and slides it by the offset.
    const vt::Vector3 o = play->origin();
    const float i = static_cast<float>(move_.index), d = static_cast<float>(move_.offset);
    // For row 1 with offset -1 the fingertip goes from (2, 1) to (1, 1), counted from the board's
    // origin.
    from_ = move_.row ? o + vt::Vector3(2, i, -2) : o + vt::Vector3(i, 2, -2);
    to_ = from_ + (move_.row ? vt::Vector3(d, 0, 0) : vt::Vector3(0, d, 0));
    clock_ = 0;
    sawOpen_ = true;
    Show(true);
  }
  clock_ += engine().time().unscaledDeltaTime();
  Place(std::fmod(clock_, cycle));
}

// With cycle at 2 the slide lasts from 0.3 to 1.3 s, the hand rests until 1.75 s and has faded out
// by 2 s.
void TutorialHand::Place(float t) {
  // A showing: press (0.3 s), slide (half the cycle), hold, lift and fade.
  const float press = 0.3f, slide = cycle * 0.5f, lift = cycle - 0.25f;
  const float u = Smooth((t - press) / slide);
  const vt::Vector3 tip = from_ + (to_ - from_) * u;
  if (!Hand) return;
  Hand->SetPosition(tip + tipOffset);
  const float s = t < press ? 1.1f - 0.15f * (t / press) : 0.95f;
  Hand->SetLocalScale({s, s, 1});
  float alpha = 1;
  if (t < 0.15f) alpha = t / 0.15f;
  if (t > lift) alpha = std::max(0.0f, 1 - (t - lift) / (cycle - lift));
  if (auto* renderer = Hand->GetComponent<vt::MeshRenderer>())
    renderer->material()->SetColor({1, 1, 1, alpha});
  if (Caption)
    if (auto* text = Caption->GetComponent<vt::TextMesh>()) text->text = kLine;
}

void TutorialHand::Register(vt::TypeRegistry& registry) {
  registry.Add<TutorialHand>("TutorialHand")
      .Field("Hand", &TutorialHand::Hand)
      .Field("Caption", &TutorialHand::Caption)
      .Field("cycle", &TutorialHand::cycle)
      .Field("tipOffset", &TutorialHand::tipOffset);
}
