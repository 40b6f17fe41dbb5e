#pragma once
// The board's drag input. The player picks up a tile and slides its row or its column; the line
// wraps round at the board's edges like a ring of five cells and snaps near whole cells.
// Letting go with the line shifted commits the move (the tiles take their new cells and the turn
// begins); tapping a five-run tile sets it off at once. Everything happens in Update, and only
// while the input gate touch_Key is open.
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
#include "Script/SceneLink.h"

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

 public:
  void Start() override;
  void Update() override;

  // Hides the covering node, whatever Key is.
  void TouchOnOff(bool Key);
  // Puts every tile of the dragged line back into its cell at scale 1.
  void CLearP();

  // For the automation and tests.
  MainTile* heldTile() const;
  int32_t dragAxis() const { return flag; }
  float planeDepth() const;

  static void Register(vt::TypeRegistry& registry);

 private:
  void PickUp();
  void Drag();
  void Release();
  // The drag sound, through the sound manager when the scene has one.
  void PlayDragSound();
};
