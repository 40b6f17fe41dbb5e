#pragma once
// One tile of the board. Its value never changes once made: 1..5 a plain tile of that colour,
// 11..15 a special tile (colour + 10, left by a run of four), 6 the five-run tile, -1 a blank
// tile. The grid (MainPlay::TileDATA) holds the logical state; a tile node follows it with the
// lag of one drop.

#include <cstdint>

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Math.h"

namespace vt {
class TypeRegistry;
}

// A cell of the board (column x, row y).
struct TileCell {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TileCell&, const TileCell&) = default;
};

// A cell reads and writes as [x, y].
template <>
struct vt::FieldCodec<TileCell> {
  static Json Write(const TileCell& c) { return Json::array({c.x, c.y}); }
  static TileCell Read(const Json& j) {
    if (!j.is_array() || j.size() != 2) detail::Expected("[x, y]", j);
    return {FieldCodec<int32_t>::Read(j[0]), FieldCodec<int32_t>::Read(j[1])};
  }
};

class MainTile : public vt::Component {
 public:
  bool TileStart_Key = false;  // made by the refill: waits before it falls, until a touch
  TileCell TilePos;            // the cell the tile belongs to
  int32_t Friend = 0;          // length of the run it stands in, from the last scan
  int32_t Value = 0;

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

  static void Register(vt::TypeRegistry& registry);

 private:
  bool listed_ = false;
  bool downPending_ = false;
};
