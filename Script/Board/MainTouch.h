#pragma once
// The board's drag input. The player picks up a tile and slides its row or its column; the line
// wraps round at the board's edges like a ring of five cells and snaps near whole cells.
// Letting go with the line shifted commits the move (the tiles take their new cells and the turn
// begins); tapping a five-run tile sets it off at once. Everything happens in Update, and only
// while the input gate touch_Key is open.
//
// The gate opens only on a board that can take a move (MainPlay::ReadyForMove: the play goes on,
// nothing of the turn is on its way, the 25 tiles rest in their cells). Whoever opens it asks
// with OpenWhenReady; until the board is ready the request waits and the board stays dim. Once
// the play is over the gate stays shut.
//
// One line is held at a time. A press that comes while a line is still held (its release was
// lost, or a second finger came down) first lets that line go as its release would; so does a
// held pointer that is no longer down. A line held when the board stops taking moves goes back
// to its cells uncommitted.
//
// The drag plane (TouchPlan) is a flat collider parallel to the board: at depth 10 after start
// and 2 after every release it lies behind the tiles (0) and the background cells (+1), so a
// ray through the finger reaches a tile first; while a tile is held it stands at -2, in front
// of the board, and the tiles' colliders are off, so the ray reads the finger on the plane.

#include <cstdint>

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Script/Board/BoardRules.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class TypeRegistry;
}

class MainTile;

class MainTouch : public vt::Component {
 public:
  SceneLink<vt::Node> Black;      // a covering node that TouchOnOff hides
  SceneLink<vt::Node> TouchPlan;  // the drag plane

 private:
  vt::Vector3 TouchPlanpos{0, 0, 0};  // the plane's world position at start
  vt::Ref<MainTile> NowTile;          // the tile being held
  vt::Vector3 DowPos{0, 0, 0};        // pointer position when the finger went down
  int32_t flag = 0;                   // drag axis: 0 undecided, 1 the row, 2 the column

 public:
  bool touch_Key = false;     // the input gate
  float moveStartMax = 0.3f;  // snap threshold

 private:
  vt::Vector3 SoundOldPos{0, 0, 0};  // pointer position when the drag sound last played
  bool holding_ = false;             // a line is held (NowTile, the plane in front)
  bool openWanted_ = false;          // the gate is to open once the board can take a move

 public:
  void Start() override;
  void Update() override;

  // Opens the input gate as soon as the board can take a move (at once if it can now).
  void OpenWhenReady();
  // Hides the covering node, whatever Key is.
  void TouchOnOff(bool Key);
  // Puts every tile of the dragged line back into its cell at scale 1.
  void CLearP();

  // For the automation and tests.
  MainTile* heldTile() const;
  bool holding() const { return holding_; }
  bool openWanted() const { return openWanted_; }
  int32_t dragAxis() const { return flag; }
  float planeDepth() const;
  // The move the held line would make if it were let go now, as its release commits it (the
  // line at its nearest whole cells). False while nothing is held or the line rests in place.
  bool HeldMove(BoardRules::Move& move) const;

  static void Register(vt::TypeRegistry& registry);

 private:
  void PickUp();
  void Drag();
  void Release();
  // The end of a hold, committed or not: the line back in its cells at scale 1, the drag plane
  // behind the board, the tiles' colliders on.
  void EndHold();
  // Lets a held line go without committing it.
  void PutBack();
  // Opens the gate if the board can take a move now.
  void TryOpen();
  // Closes the gate for good: the play is over.
  void Shut();
  // The drag sound, through the sound manager when the scene has one.
  void PlayDragSound();
};
