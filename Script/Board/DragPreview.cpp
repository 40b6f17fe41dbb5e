/*
 * Runs once a frame and follows the line held in MainTouch. Update compares the held move, grid
 * and party with the copies kept from the last answer; if something differs, Recompute asks the
 * rules, picks the tiles to mark and sets the hero labels. Place then moves the glows onto their
 * tiles every frame, because the tiles travel with the finger between two answers. Hide switches
 * everything off once the hold ends, but keeps the glow and label nodes for the next one.
 */
#include "Script/Board/DragPreview.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/Engine.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/Resources.h"
#include "Engine/TextMesh.h"
#include "Engine/TypeRegistry.h"
#include "Script/Board/MainTile.h"
#include "Script/Board/MainTouch.h"
#include "Script/Play/MainPlay.h"

namespace {

constexpr const char* kGlowPrefab = "Board/PreviewGlow";
constexpr const char* kLabelPrefab = "Board/PowerLabel";
// The glow stands just behind its tile, larger, so that its light shows round the tile.
constexpr float kGlowDepth = 0.05f;
constexpr float kGlowScale = 1.28f;
// The label over a hero figure, in front of it.
const vt::Vector3 kLabelOffset{0, 0.66f, -0.3f};

// Offsets are compared modulo 5 because the line wraps: a drag of 3 and one of -2 settle the same
// way, as 3 - (-2) = 5 leaves remainder 0.
bool SameMove(const BoardRules::Move& a, const BoardRules::Move& b) {
  return a.row == b.row && a.index == b.index && ((a.offset - b.offset) % 5 + 5) % 5 == 0;
}

}  // namespace

std::string DragPreview::PowerText(float power) {
  char text[32];
  if (std::abs(power - std::round(power)) < 0.01f)
    std::snprintf(text, sizeof text, "+%d", static_cast<int>(std::round(power)));
  else
    std::snprintf(text, sizeof text, "+%.1f", static_cast<double>(power));
  return text;
}

// The new node is a child of this one and starts inactive; the caller places it before switching
// it on. Returns null when the prefab does not load, so the pools can hold empty refs and their
// users check each entry.
vt::Node* DragPreview::Make(const char* prefab) {
  const vt::Prefab* p = engine().resources().Load(prefab);
  if (!p) return nullptr;
  vt::Node* made = engine().Instantiate(*p, node().position(), vt::IdentityRotation(), &node());
  if (made) made->SetActive(false);
  return made;
}

void DragPreview::Update() {
  MainPlay* play = MainPlay::Self();
  const MainTouch* touch = play ? play->mainTouch.get() : nullptr;
  if (!play || !touch || !touch->holding()) {
    if (shown_) Hide();
    return;
  }
  BoardRules::Move move;
  const bool moved = touch->HeldMove(move);
  // The rules are asked again only when the release would do something else than last time.
  const bool same = shown_ && moved == moved_ && (!moved || SameMove(move, move_)) &&
                    grid_ == play->TileDATA && party_ == play->UseKey;
  if (!same) Recompute(moved, move);
  shown_ = true;
  Place();
}

void DragPreview::Recompute(bool moved, const BoardRules::Move& move) {
  MainPlay* play = MainPlay::Self();
  moved_ = moved;
  move_ = move;
  grid_ = play->TileDATA;
  party_ = play->UseKey;
  pass_ = {};
  targets_.clear();
  if (moved) {
    pass_ = BoardRules::FirstPass(BoardRules::Shifted(grid_, move), party_);
    ++passes_;
    // Which tile will stand in each cell: the tiles' places moved as the grid is.
    BoardRules::Grid places{};
    // Places hold the tile's index plus one, so that 0 can mean "no tile here": the tile at index
    // 0 is stored as 1 and read back as 1 - 1. Shifted treats the numbers as plain values, so they
    // travel exactly as the colours do.
    for (size_t i = 0; i < play->TileG.size(); ++i)
      if (const MainTile* t = play->TileG[i].get(); t && BoardRules::OnBoard(t->TilePos))
        places[t->TilePos.x][t->TilePos.y] = static_cast<int32_t>(i) + 1;
    places = BoardRules::Shifted(places, move);
    for (const TileCell& c : pass_.cleared) {
      const int32_t i = places[c.x][c.y];
      // A cell without a tile still gets an empty entry, which keeps targets_ in step with
      // pass_.cleared and leaves that glow off.
      targets_.emplace_back(i > 0 ? play->TileG[static_cast<size_t>(i) - 1].get() : nullptr);
    }
  }

  while (glows_.size() < targets_.size()) glows_.emplace_back(Make(kGlowPrefab));
  // The pool grows but does not shrink, so glows beyond the present targets must be switched off
  // here.
  for (size_t i = 0; i < glows_.size(); ++i)
    if (vt::Node* g = glows_[i].get()) g->SetActive(i < targets_.size() && targets_[i]);

  for (int i = 0; i < 5; ++i) {
    const float power = pass_.power[i];
    vt::Node* figure = play->RenGroup[i].get();
    const bool show = power > 0 && figure;
    // A label is made the first time its hero gains power and reused afterwards; a hero who gains
    // nothing has an existing label switched off.
    if (show && !labels_[i]) labels_[i] = Make(kLabelPrefab);
    vt::Node* label = labels_[i].get();
    if (!label) continue;
    label->SetActive(show);
    if (!show) continue;
    label->SetPosition(figure->position() + kLabelOffset);
    const std::string text = PowerText(power);
    if (auto* mesh = label->GetComponent<vt::TextMesh>()) mesh->text = text;
  }
}

void DragPreview::Place() {
  // A slow breath of the glow, so it reads as light rather than a frame.
  pulse_ += engine().time().unscaledDeltaTime();
  const float alpha = 0.8f + 0.2f * std::sin(pulse_ * 6.0f);
  for (size_t i = 0; i < targets_.size() && i < glows_.size(); ++i) {
    vt::Node* g = glows_[i].get();
    const MainTile* t = targets_[i].get();
    if (!g || !t) continue;
    const vt::Node& n = t->node();
    g->SetPosition(n.position() + vt::Vector3(0, 0, kGlowDepth));
    // Taken from the tile's present scale, so the enlarged held tile gets a larger glow too.
    const float s = n.localScale().x * kGlowScale;
    g->SetLocalScale({s, s, 1});
    if (auto* r = g->GetComponent<vt::MeshRenderer>()) r->material()->SetColor({1, 1, 1, alpha});
  }
}

void DragPreview::Hide() {
  shown_ = false;
  moved_ = false;
  pass_ = {};
  targets_.clear();
  for (const auto& g : glows_)
    if (g) g->SetActive(false);
  for (const auto& l : labels_)
    if (l) l->SetActive(false);
}

void DragPreview::OnDestroy() {
  targets_.clear();
}

void DragPreview::Register(vt::TypeRegistry& registry) {
  registry.Add<DragPreview>("DragPreview");
}
