#pragma once
// One tile of the board. Its value never changes once made: 1..5 a plain tile of that colour,
// 11..15 a special tile (colour + 10, left by a run of four), 6 the five-run tile, -1 a blank
// tile. The grid (MainPlay::TileDATA) holds the logical state; a tile node follows it with the
// lag of one drop.

#include <cstdint>

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Math.h"
#include "Script/Board/BoardRules.h"

namespace vt {
class TypeRegistry;
}

class MainTile : public vt::Component {
 public:
  bool TileStart_Key = false;  // made by the refill: waits before it falls, until a touch
  TileCell TilePos;            // the cell the tile belongs to
  int32_t Friend = 0;          // length of the run it stands in, from the last scan
  int32_t Value = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Drops into its cell (or jumps there while the board settles).
  void Down();
  void DownMove();
  // Writes its value into the grid at its cell.
  void UpV();
  // Counts the run of its colour through its cell, on the grid.
  void Retrieval();
  // Clears the tile if it stands in a run of three or more (and leaves a special tile).
  void Delete();
  // Removes the tile from the live list (what its destruction does).
  void OnDestory();

  // Falling or about to fall into its cell.
  bool moving() const;
  // Shows the tile lit (the board takes a move) or dimmed (a turn runs; a new tile starts so).
  void SetLit(bool lit);
  bool lit() const { return lit_; }

  static void Register(vt::TypeRegistry& registry);

 private:
  bool listed_ = false;
  bool lit_ = false;
  bool downPending_ = false;
};
