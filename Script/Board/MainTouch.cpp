/*
 * Turns pointer input into moves of a row or column. OpenWhenReady asks for the board to open, and
 * Update retries until the play is ready and touch_Key is set. A press then goes to PickUp, a held
 * pointer to Drag, and letting go to Release, which commits the new cells to the grid and starts
 * the scan. Release and PutBack both finish through EndHold, which restores scales, colliders and
 * the touch plane. A tile's TilePos stays at its old cell during the drag, and only Release
 * changes it, so a hold can be dropped at any moment.
 */
#include "Script/Board/MainTouch.h"

#include <cmath>
#include <vector>

#include "Engine/Camera.h"
#include "Engine/Collider.h"
#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/Physics.h"
#include "Engine/Platform.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Board/BoardRules.h"
#include "Script/Board/LineShake.h"
#include "Script/Board/MainTile.h"
#include "Script/Play/BattleSpeed.h"
#include "Script/Play/MainPlay.h"
#include "Script/Tween/MiniItween.h"

namespace {

// To the nearest whole number, halves to the even neighbour.
float RoundHalfEven(float v) {
  // Examples: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0, since its floor of -1 is odd.
  const float lower = std::floor(v);
  const float diff = v - lower;
  if (diff < 0.5f) return lower;
  if (diff > 0.5f) return lower + 1;
  return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

// Near a whole cell the line snaps to it; between, it follows the finger.
float Snap(float v, float threshold) {
  // f is the distance from the half-way point: 0 midway between cells, 0.5 on a cell. With a
  // threshold of 0.3, 2.1 gives 0.4 and snaps to 2, while 2.4 gives 0.1 and stays.
  const float f = std::abs(std::abs(v - std::trunc(v)) - 0.5f);
  return f > threshold ? RoundHalfEven(v) : v;
}

// Back into the ring of five cells around the board: (origin - 0.5, origin + 4.5].
float Wrap(float v, float origin) {
  // Takes one step of five at most, so v must lie less than a board's width outside. With origin
  // 0, 5 becomes 0 and -1 becomes 4.
  if (v <= origin - 0.5f) return v + 5;
  if (v > origin + 4.5f) return v - 5;
  return v;
}

// The second remainder makes negative input positive: -1 gives 4.
int Mod5(int v) {
  return ((v % 5) + 5) % 5;
}

// How long a let-go line takes to ease into its cells.
constexpr float kSettleTime = 0.08f;

bool AnyRun(const BoardRules::Grid& grid) {
  for (const auto& column : BoardRules::RunLengths(grid))
    for (const int32_t run : column)
      if (run >= 3) return true;
  return false;
}

void SetTileColliders(MainPlay& play, bool on) {
  for (const auto& t : play.TileG)
    if (t)
      for (auto* collider : t->node().GetComponents<vt::BoxCollider>()) collider->SetEnabled(on);
}

}  // namespace

MainTile* MainTouch::heldTile() const {
  return NowTile.get();
}

float MainTouch::planeDepth() const {
  return TouchPlan ? TouchPlan->position().z : 0;
}

bool MainTouch::HeldMove(BoardRules::Move& move) const {
  MainPlay* play = MainPlay::Self();
  const MainTile* held = NowTile.get();
  // Until Drag has chosen an axis, flag is 0 and there is no move to report.
  if (!holding_ || !play || !held || flag == 0) return false;
  const vt::Vector3 at = held->node().position() - play->origin();
  const int h = static_cast<int>(RoundHalfEven(at.x));
  const int l = static_cast<int>(RoundHalfEven(at.y));
  if (TileCell{h, l} == held->TilePos) return false;
  // The offset may be the long way round: a tile from column 4 dragged one cell right wraps to
  // column 0 and gives -4, which Shifted treats as +1.
  move = flag == 1 ? BoardRules::Move{true, held->TilePos.y, h - held->TilePos.x}
                   : BoardRules::Move{false, held->TilePos.x, l - held->TilePos.y};
  return true;
}

void MainTouch::Start() {
  // The plane's own x and y are remembered here, because later moves change only its depth.
  if (TouchPlan) TouchPlanpos = TouchPlan->position();
  touch_Key = false;
  openWanted_ = false;
  if (MainPlay* play = MainPlay::Self()) play->mainTouch = this;
  if (TouchPlan) TouchPlan->SetPosition({TouchPlanpos.x, TouchPlanpos.y, 10});
}

void MainTouch::OpenWhenReady() {
  openWanted_ = true;
  TryOpen();
}

void MainTouch::TryOpen() {
  MainPlay* play = MainPlay::Self();
  // The wish stays set while the play is not ready, and Update tries again each frame.
  if (!play || !openWanted_ || !play->ReadyForMove()) return;
  openWanted_ = false;
  touch_Key = true;
  play->BackAllSetOnOff(true);
  if (BattleSpeed* speed = node().GetComponent<BattleSpeed>()) speed->BoardTakesMoves();
}

void MainTouch::Shut() {
  // A held line goes home first, and a pending wish to open is dropped as well, so TryOpen cannot
  // reopen the board later.
  if (holding_) PutBack();
  if (!touch_Key && !openWanted_) return;
  touch_Key = false;
  openWanted_ = false;
  if (MainPlay* play = MainPlay::Self()) play->BackAllSetOnOff(false);
}

void MainTouch::TouchOnOff(bool) {
  if (Black) Black->SetActive(false);
}

// Puts the line where its TilePos says: back in its old cells before Release has changed them, in
// the new ones afterwards. Drag and EndHold rely on this.
void MainTouch::CLearP() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  const vt::Vector3 o = play->origin();
  for (const auto& t : play->MoveTileG) {
    if (!t) continue;
    t->node().SetLocalScale({1, 1, 1});
    t->node().SetPosition(
        o + vt::Vector3(static_cast<float>(t->TilePos.x), static_cast<float>(t->TilePos.y), 0));
  }
}

void MainTouch::Update() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  const vt::Input& input = engine().input();

  // A held line is settled before anything else looks at the pointer.
  if (holding_) {
    // The board can close while a line is held; the line then returns without costing a move.
    if (!touch_Key || !play->ReadyForMove())
      PutBack();
    else if (input.pointerDown() || (!input.pointerHeld() && !input.pointerUp()))
      Release();  // a new press, or a release that never came: this line's release first
  }
  if (play->playOver()) {
    Shut();
    return;
  }
  if (openWanted_) TryOpen();

  if (!touch_Key) return;
  // If the pointer is let go over a button, this return skips Release; the next frame finds a line
  // held with no pointer pressed, and the check above lets it go.
  if (input.pointerOverUI()) return;  // a press on a button is the button's
  // A paused play (the exit asking first) takes no move.
  if (const BattleSpeed* speed = node().GetComponent<BattleSpeed>(); speed && speed->paused())
    return;
  if (input.pointerDown()) {
    // A line still easing back into its cells is put there at once: a quick new press counts.
    if (settling_) {
      // The tweens are stopped first, or they would pull the tiles away again after CLearP has
      // placed them. This must also come before PickUp, which empties MoveTileG.
      for (const auto& t : play->MoveTileG)
        if (t) MiniItween::DeleteType(&t->node(), MiniItween::Type::Move);
      CLearP();
      settling_ = false;
    }
    if (play->ReadyForMove()) PickUp();
  } else if (input.pointerHeld()) {
    Drag();
  } else if (input.pointerUp()) {
    Release();
  }
}

void MainTouch::PickUp() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  play->ClearMoveTiles();
  flag = 0;

  vt::Camera* camera = vt::Camera::Main(world());
  if (!camera) return;
  const vt::Vector2 pointer = engine().input().pointerPosition();
  vt::RaycastHit hit;
  if (!vt::Physics::Raycast(world(), camera->ScreenPointToRay(pointer), hit)) return;
  // Both are in screen pixels: DowPos stays at the press and decides the axis, while SoundOldPos
  // moves along with each drag sound.
  SoundOldPos = DowPos = vt::Vector3(pointer.x, pointer.y, 0);
  MainTile* tile = hit.node ? hit.node->GetComponent<MainTile>() : nullptr;
  if (!tile) return;

  // The first touch on a tile ends the settling mode, in which tiles jump to their cells and clear
  // without effects. Refilled tiles also lose their wait before falling.
  play->oneStartReadyKey = false;
  for (const auto& t : play->TileG)
    if (t) t->TileStart_Key = false;

  // The five-run tile goes off on the press itself: no hold begins, and the board closes at once.
  if (tile->Value == 6) {
    play->DeleteMaxTile(tile->TilePos.x, tile->TilePos.y, &tile->node(), true);
    touch_Key = false;
    return;
  }

  // Drag works only while the plane's depth is below -1, so this arms it.
  if (TouchPlan) TouchPlan->SetPosition({TouchPlanpos.x, TouchPlanpos.y, -2});
  NowTile = tile;
  holding_ = true;

  const vt::Vector3 at = tile->node().position();
  for (const auto& cell : play->BackTileG) {
    if (!cell) continue;
    const vt::Vector3 c = cell->position();
    // The cells in the tile's row and column turn dark, showing both ways it can go. The
    // comparison is exact, with no tolerance.
    if (c.x == at.x || c.y == at.y)
      if (auto* renderer = cell->GetComponent<vt::MeshRenderer>())
        renderer->material()->SetColor({0.3f, 0.3f, 0.3f, 1});
  }

  const float s = 1 + play->AddScale;
  tile->node().SetLocalScale({s, s, s});
  // With the tiles' colliders off, Drag's ray is not stopped by the tiles being moved, and its hit
  // point can follow the finger.
  SetTileColliders(*play, false);
}

void MainTouch::Drag() {
  MainPlay* play = MainPlay::Self();
  MainTile* held = NowTile.get();
  if (!play || !held || !TouchPlan || !(TouchPlan->position().z < -1)) return;

  vt::Camera* camera = vt::Camera::Main(world());
  if (!camera) return;
  const vt::Vector2 pointer = engine().input().pointerPosition();
  vt::RaycastHit hit;
  if (!vt::Physics::Raycast(world(), camera->ScreenPointToRay(pointer), hit)) return;
  const vt::Vector3 p = hit.point;

  // The axis is judged from the press point on every frame, so it can change during a hold. A tie
  // goes to the row, which means a pointer that has not moved yet also selects the row.
  const bool horizontal = std::abs(pointer.x - DowPos.x) >= std::abs(pointer.y - DowPos.y);
  const int axis = horizontal ? 1 : 2;
  if (axis != flag) {
    // The old line must go home before the list is replaced, since CLearP works on that list. It
    // also resets the held tile's scale, which is why the scale is set again below.
    CLearP();
    play->MoveTileG.clear();
    for (const auto& t : play->TileG) {
      if (!t) continue;
      if (horizontal ? t->TilePos.y == held->TilePos.y : t->TilePos.x == held->TilePos.x)
        play->MoveTileG.push_back(t);
    }
    const float s = 1 + play->AddScale;
    held->node().SetLocalScale({s, s, s});
    flag = axis;
  }

  const vt::Vector3 origin = play->origin();
  // Only the coordinate along the drag follows the finger; the other is pinned to the held tile's
  // own cell.
  float o = horizontal ? p.x : origin.x + static_cast<float>(held->TilePos.x);
  float m = horizontal ? origin.y + static_cast<float>(held->TilePos.y) : p.y;
  o = Snap(o, moveStartMax);
  m = Snap(m, moveStartMax);

  const float soundStep = static_cast<float>(engine().platform().screenWidth()) / 6;
  for (const auto& t : play->MoveTileG) {
    if (!t) continue;
    // Each tile keeps its distance to the held one and wraps at the edge. With origin 0, a held
    // tile from column 1 at x = 3 puts the tile from column 4 at 3 + 3 = 6, which wraps to 1.
    const float X = Wrap(o + static_cast<float>(t->TilePos.x - held->TilePos.x), origin.x);
    const float Y = Wrap(m + static_cast<float>(t->TilePos.y - held->TilePos.y), origin.y);
    t->node().SetPosition({X, Y, t.get() == held ? -1.0f : -0.5f});
    const float dx = pointer.x - SoundOldPos.x;
    const float dy = pointer.y - SoundOldPos.y;
    // Resetting SoundOldPos inside the loop gives one sound per step, not one per tile. On a
    // screen 1080 pixels wide, a step is 180.
    if (std::sqrt(dx * dx + dy * dy) > soundStep) {
      PlayDragSound();
      SoundOldPos = vt::Vector3(pointer.x, pointer.y, 0);
    }
  }
}

void MainTouch::Release() {
  MainPlay* play = MainPlay::Self();
  if (!play) return;
  // Retrieval leaves the count alone for a tile that stands in no run, and Delete acts on three or
  // more, so an old count could clear a tile wrongly.
  for (const auto& t : play->TileG)
    if (t) t->Friend = 1;
  MainTile* held = NowTile.get();
  if (!held) {
    if (holding_) EndHold(false);  // the held tile is gone: nothing to commit
    return;
  }

  const vt::Vector3 origin = play->origin();
  const vt::Vector3 at = held->node().position();
  const int h = static_cast<int>(RoundHalfEven(at.x - origin.x));
  const int l = static_cast<int>(RoundHalfEven(at.y - origin.y));

  // Back in its own cell, the line costs no turn: the grid is untouched and the board stays open.
  if (TileCell{h, l} == held->TilePos) {
    play->BackAllSetOnOff(true);
  } else {
    // The whole line shifts by the held tile's whole number of cells, so that a line let go
    // exactly half-way cannot round two of its tiles into one cell.
    const int shiftX = flag == 1 ? h - held->TilePos.x : 0;
    const int shiftY = flag == 2 ? l - held->TilePos.y : 0;
    // A full line only swaps places among its five cells, so writing every tile's value leaves no
    // old one behind. The grid must be complete before AnyRun and the scan read it.
    for (const auto& t : play->MoveTileG) {
      if (!t) continue;
      t->TilePos = {Mod5(t->TilePos.x + shiftX), Mod5(t->TilePos.y + shiftY)};
      t->UpV();
    }
    held->TilePos = {Mod5(h), Mod5(l)};
    touch_Key = false;
    play->BackAllSetOnOff(false);
    // A move that makes no run still costs the turn: the line says so first.
    if (!AnyRun(play->TileDATA))
      for (const auto& t : play->MoveTileG)
        if (t)
          LineShake::On(t->node(),
                        origin + vt::Vector3(static_cast<float>(t->TilePos.x),
                                             static_cast<float>(t->TilePos.y), 0),
                        flag == 1);
    play->Retrieval();
  }
  // TilePos already holds the final cells here, so EndHold brings the line to rest there.
  EndHold(true);
}

void MainTouch::EndHold(bool ease) {
  MainPlay* play = MainPlay::Self();
  std::vector<vt::Vector3> left;  // where the finger left each tile of the line
  if (play)
    for (const auto& t : play->MoveTileG) left.push_back(t ? t->node().position() : vt::Vector3{});
  // CLearP is used to find each tile's target; the tile then returns to where the finger left it
  // and eases over from there.
  CLearP();
  // Let go, the line eases into its cells from there.
  if (ease && play)
    for (size_t i = 0; i < play->MoveTileG.size() && i < left.size(); ++i) {
      MainTile* t = play->MoveTileG[i].get();
      if (!t) continue;
      const vt::Vector3 cell = t->node().position();
      if (cell == left[i]) continue;
      t->node().SetPosition(left[i]);
      settling_ = touch_Key;  // an uncommitted line eases back on an open board
      if (MiniItween* tween = MiniItween::MoveTo(&t->node(), cell, kSettleTime,
                                                 MiniItween::EasingType::EaseOutQuad, true))
        tween->b_handleScaleTime = true;  // with the turn's clock
    }
  // A press let go before any drag has an empty MoveTileG, so CLearP did not reach the held tile
  // and its scale is reset separately.
  if (MainTile* held = NowTile.get()) held->node().SetLocalScale({1, 1, 1});
  NowTile = nullptr;
  holding_ = false;
  // A depth of 2 disarms Drag until the next PickUp, whose ray needs the tile colliders that are
  // enabled again below.
  if (TouchPlan) TouchPlan->SetPosition({TouchPlanpos.x, TouchPlanpos.y, 2});
  if (play) SetTileColliders(*play, true);
}

// Dragging changed neither TilePos nor the grid, so placing the line by TilePos undoes it
// completely. The cells' look then follows whether the board is still open.
void MainTouch::PutBack() {
  EndHold(false);
  if (MainPlay* play = MainPlay::Self()) play->BackAllSetOnOff(touch_Key);
}

void MainTouch::PlayDragSound() {
  if (auto* sound = Muisc_Sound::Self()) sound->Play(SoundType::KaKaKa, 0);
}

void MainTouch::Register(vt::TypeRegistry& registry) {
  registry.Add<MainTouch>("MainTouch")
      .Field("Black", &MainTouch::Black)
      .Field("TouchPlan", &MainTouch::TouchPlan)
      .Field("TouchPlanpos", &MainTouch::TouchPlanpos)
      .Field("flag", &MainTouch::flag)
      .Field("touch_Key", &MainTouch::touch_Key)
      .Field("moveStartMax", &MainTouch::moveStartMax)
      .Field("SoundOldPos", &MainTouch::SoundOldPos);
}
