#pragma once
// The board's rules on a bare 5 by 5 grid, with no tiles, nodes or clock: how long a run through
// a cell is, what clearing a tile leaves in its cell, how the columns close up, where a dragged
// line puts its tiles, and what the first clearing pass after a move takes and charges. The
// play controller and the tiles play these rules out over time; the drag preview and the hint
// ask them directly. Nothing here keeps state.
//
// Grid values: 0 empty, 1..5 a plain tile of that colour, 11..15 a special tile (colour + 10),
// 6 the five-run tile, -1 a blank tile. The grid is indexed [x][y], column x 0..4, row y 0..4
// with row 0 at the bottom.

#include <array>
#include <cstdint>
#include <vector>

#include "Engine/FieldCodec.h"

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

namespace BoardRules {

constexpr int kSize = 5;
using Grid = std::array<std::array<int32_t, kSize>, kSize>;  // [x][y]
using Party = std::array<bool, 5>;                           // hero i+1 takes part

// The colour of a tile value: its remainder by 10, with the value's sign (13 -> 3, -1 -> -1).
constexpr int32_t ColourOf(int32_t value) {
  return value % 10;
}

constexpr bool OnBoard(const TileCell& c) {
  return c.x >= 0 && c.x < kSize && c.y >= 0 && c.y < kSize;
}

// The length of the run that the tile in `cell` stands in, as a scan measures it: its row's run
// when that is three or more, else its column's. A run is unbroken cells of the same colour
// (a special tile runs with the plain tiles of its colour). 0 for a cell off the board, an empty
// cell or a blank tile: those stand in no run.
int32_t RunThrough(const Grid& grid, TileCell cell);

// Every cell's run length at once.
Grid RunLengths(const Grid& grid);

// What a cleared tile leaves in its cell when the player's move made its run: a run of five or
// more leaves the five-run tile (6), a run of four a special tile of its colour (colour + 10).
// 0 (nothing) when the tile was not moved or its run is shorter.
int32_t LeftBehind(int32_t value, int32_t run, bool moved);

// Closes up every column downwards, keeping the order of its tiles (a blank tile falls like any
// other). `moved(from, to)` hears of every tile that changes cell, in the order they fall.
template <class Moved>
void Compact(Grid& grid, Moved&& moved) {
  for (int i = 0; i < kSize; ++i) {
    for (int x = 0; x < kSize; ++x) {
      for (int k = 0; k < i; ++k) {
        if (grid[x][k] != 0 || grid[x][i] == 0) continue;
        grid[x][k] = grid[x][i];
        grid[x][i] = 0;
        moved(TileCell{x, i}, TileCell{x, k});
      }
    }
  }
}
inline void Compact(Grid& grid) {
  Compact(grid, [](TileCell, TileCell) {});
}

// A move: the row (`row` true, index = y) or the column (index = x) dragged by `offset` cells,
// towards higher x or y when positive, wrapping round at the edges.
struct Move {
  bool row = true;
  int32_t index = 0;
  int32_t offset = 0;
  friend bool operator==(const Move&, const Move&) = default;
};

// The grid after the move has settled its line into its new cells.
Grid Shifted(const Grid& grid, const Move& move);

// The first clearing pass on a grid: which cells clear (in cell order, x then y) and the power
// each hero gains from them. A plain or special tile of colour c gives hero c 0.5; a cleared
// five-run tile gives five charges of 1 shared round the party in hero order. Refills are
// unknown, so nothing after the pass is foreseen.
struct Pass {
  std::vector<TileCell> cleared;
  std::array<float, 5> power{};
};
Pass FirstPass(const Grid& grid, const Party& party);

// Every move a player can make: each of the five rows and five columns by -2, -1, +1 and +2
// (40 moves; a shift by 3 or 4 is one of these the other way round).
std::array<Move, 40> AllMoves();

// The move whose first pass clears the most tiles; among equals, the one whose line lies
// nearest the middle of the board, then the shorter drag, then rows before columns and the
// lower index, then the negative offset. No move when none clears anything.
struct Best {
  bool found = false;
  Move move;
  int32_t cleared = 0;
};
Best BestMove(const Grid& grid, const Party& party);

}  // namespace BoardRules
