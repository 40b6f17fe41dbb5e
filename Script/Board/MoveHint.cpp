/*
 * Waits for a quiet spell on an open board, then points out one move with five glowing cells and
 * an arrow. Update counts the idle time, searches the board and hands a found move to Show, which
 * places the nodes; Animate then drives them from the shared phase_. A touch, a closed gate or a
 * switched-off setting hides them and restarts the count. The nodes are made on first need and
 * afterwards switched on and off.
 */
#include "Script/Board/MoveHint.h"

#include <cmath>
#include <cstdlib>

#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTouch.h"
#include "Script/Data/SystemSettings.h"
#include "Script/Play/MainPlay.h"

namespace {

constexpr const char* kGlowPrefab = "Board/HintGlow";
constexpr const char* kArrowPrefab = "Board/HintArrow";
constexpr float kPulse = 1.2f;  // seconds per pulse of the line and slide of the arrow
constexpr float kGlowDepth = 0.05f;
constexpr float kArrowDepth = -0.8f;  // in front of the tiles

void Tint(vt::Node* n, float alpha) {
  if (auto* r = n ? n->GetComponent<vt::MeshRenderer>() : nullptr)
    r->material()->SetColor({1, 1, 1, alpha});
}

}  // namespace

// Cell 2 is the middle of five, so offsets from -2 to 2 keep the drag on the board: row 3 with
// offset -2 runs from (2, 3) to (0, 3).
TileCell MoveHint::DragFrom(const BoardRules::Move& m) {
  return m.row ? TileCell{2, m.index} : TileCell{m.index, 2};
}

TileCell MoveHint::DragTo(const BoardRules::Move& m) {
  return m.row ? TileCell{2 + m.offset, m.index} : TileCell{m.index, 2 + m.offset};
}

// The node comes back switched off, so it stays hidden until Show has placed it. A failed load
// gives null, which leaves the slot empty and lets the next Show try again.
vt::Node* MoveHint::Make(const char* prefab) {
  const vt::Prefab* p = engine().resources().Load(prefab);
  if (!p) return nullptr;
  vt::Node* made = engine().Instantiate(*p, node().position(), vt::IdentityRotation(), &node());
  if (made) made->SetActive(false);
  return made;
}

void MoveHint::Update() {
  MainPlay* play = MainPlay::Self();
  const MainTouch* touch = play ? play->mainTouch.get() : nullptr;
  const vt::Input& input = engine().input();
  // The release counts as a touch too, so the wait starts from zero after the finger has left.
  const bool touched = input.pointerDown() || input.pointerHeld() || input.pointerUp();
  const bool open = play && touch && touch->touch_Key && !touch->holding() && play->ReadyForMove();
  if (!open || touched || !SystemSettings::Get().hints) {
    idle_ = 0;
    searched_ = false;
    if (shown_) Hide();
    return;
  }
  const float dt = engine().time().unscaledDeltaTime();
  idle_ += dt;
  if (!searched_ && idle_ >= kWait) {
    // Set before the result is known: a board without a move costs one search per wait, not one
    // per frame.
    searched_ = true;
    const BoardRules::Best best = BoardRules::BestMove(play->TileDATA, play->UseKey);
    if (best.found) Show(best.move);
  }
  if (shown_) Animate(dt);
}

void MoveHint::Show(const BoardRules::Move& move) {
  MainPlay* play = MainPlay::Self();
  move_ = move;
  shown_ = true;
  phase_ = 0;
  const vt::Vector3 o = play->origin();
  for (int i = 0; i < 5; ++i) {
    if (!glows_[i]) glows_[i] = Make(kGlowPrefab);
    vt::Node* g = glows_[i].get();
    if (!g) continue;
    const TileCell c = move.row ? TileCell{i, move.index} : TileCell{move.index, i};
    g->SetPosition(o + vt::Vector3(static_cast<float>(c.x), static_cast<float>(c.y), kGlowDepth));
    g->SetActive(true);
  }
  if (!arrow_) arrow_ = Make(kArrowPrefab);
  if (vt::Node* a = arrow_.get()) {
    const TileCell from = DragFrom(move);
    a->SetPosition(
        o + vt::Vector3(static_cast<float>(from.x), static_cast<float>(from.y), kArrowDepth));
    // An unturned arrow stands for a drag towards larger x; a column move with a negative offset
    // turns it by -90.
    const float degrees =
        move.row ? (move.offset > 0 ? 0.0f : 180.0f) : (move.offset > 0 ? 90.0f : -90.0f);
    a->SetRotation(vt::EulerDegrees({0, 0, degrees}));
    const float length = static_cast<float>(std::abs(move.offset));
    if (vt::Node* shaft = a->Find("Shaft")) {
      // The shaft's near end stays at the start cell whatever the length: offset 2 gives centre
      // 0.85 and scale 1.7, which for a mesh one unit wide spans 0 to 1.7.
      shaft->SetLocalPosition({length / 2 - 0.15f, 0, 0});
      shaft->SetLocalScale({length - 0.3f, 1, 1});
    }
    a->SetActive(true);
  }
  Animate(0);
}

void MoveHint::Animate(float dt) {
  // The phase stays below kPulse. At 0.3 s the wave is 0.5; at 0.6 s it peaks at 1, with the glow
  // at scale 1.24 and full alpha.
  phase_ = std::fmod(phase_ + dt, kPulse);
  const float wave = 0.5f - 0.5f * std::cos(phase_ / kPulse * 6.2831853f);  // 0 -> 1 -> 0
  for (const auto& g : glows_) {
    if (!g) continue;
    const float s = 1.12f + 0.12f * wave;
    g->SetLocalScale({s, s, 1});
    Tint(g.get(), 0.45f + 0.55f * wave);
  }
  if (vt::Node* a = arrow_.get()) {
    // The head slides along the drag and back, as a finger would show it.
    const float length = static_cast<float>(std::abs(move_.offset));
    if (vt::Node* head = a->Find("Head"))
      head->SetLocalPosition({length - 0.2f + 0.2f * wave, 0, 0});
  }
}

void MoveHint::Hide() {
  shown_ = false;
  for (const auto& g : glows_)
    if (g) g->SetActive(false);
  if (arrow_) arrow_->SetActive(false);
}

void MoveHint::Register(vt::TypeRegistry& registry) {
  registry.Add<MoveHint>("MoveHint");
}
