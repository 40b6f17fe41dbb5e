/*
 * Works out runs, shifts and clearing on a grid taken by const reference and returned by value, so
 * the caller's grid stays as it was. RunThrough is the base: RunLengths and FirstPass ask it about
 * every cell, and BestMove feeds each shifted grid into FirstPass and compares how many cells
 * clear. LeftBehind needs no grid, just a tile's value, its run and whether it was moved.
 */
#include "Script/Board/BoardRules.h"

#include <cstdlib>

namespace BoardRules {

int32_t RunThrough(const Grid& grid, TileCell cell) {
  if (!OnBoard(cell)) return 0;
  const int x = cell.x;
  const int y = cell.y;
  const int32_t v = grid[x][y];
  const int32_t c = ColourOf(v);
  // Without this exit, empty cells and blank tiles would form runs with their own kind.
  if (c < 1) return 0;
  auto same = [&](int32_t w) { return w == v || ColourOf(w) == c; };

  int32_t run = 1;
  for (int d = 1; x - d >= 0 && same(grid[x - d][y]); ++d) ++run;
  for (int d = 1; x + d < kSize && same(grid[x + d][y]); ++d) ++run;
  // A row run of three or more hides the column: a tile in a row of 3 and a column of 5 reports 3.
  if (run > 2) return run;

  run = 1;
  for (int d = 1; y - d >= 0 && same(grid[x][y - d]); ++d) ++run;
  for (int d = 1; y + d < kSize && same(grid[x][y + d]); ++d) ++run;
  return run;
}

Grid RunLengths(const Grid& grid) {
  Grid out{};
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y) out[x][y] = RunThrough(grid, {x, y});
  return out;
}

int32_t LeftBehind(int32_t value, int32_t run, bool moved) {
  if (!moved || run < 4) return 0;
  return run > 4 ? 6 : ColourOf(value) + 10;
}

Grid Shifted(const Grid& grid, const Move& move) {
  Grid out = grid;
  if (move.index < 0 || move.index >= kSize) return out;
  // A remainder keeps its sign in C++, hence the second step: offset -2 becomes 3, so the tile at
  // 1 goes to 4.
  const int shift = ((move.offset % kSize) + kSize) % kSize;
  for (int i = 0; i < kSize; ++i) {
    const int to = (i + shift) % kSize;
    if (move.row)
      out[to][move.index] = grid[i][move.index];
    else
      out[move.index][to] = grid[move.index][i];
  }
  return out;
}

Pass FirstPass(const Grid& grid, const Party& party) {
  Pass pass;
  // With nobody in the party the search for a hero below would stop on slot 4 and charge a hero
  // who takes no part.
  bool anyHero = false;
  for (bool k : party) anyHero = anyHero || k;
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) {
      if (RunThrough(grid, {x, y}) < 3) continue;
      pass.cleared.push_back({x, y});
      const int32_t c = ColourOf(grid[x][y]);
      if (c >= 1 && c <= 5) {
        pass.power[c - 1] += 0.5f;
      } else if (c > 5 && anyHero) {
        int cursor = -1;  // each five-run tile's charges start again from hero 1
        // With heroes 1 and 3 in the party the five charges go 1, 3, 1, 3, 1, so hero 1 gains 3
        // and hero 3 gains 2.
        for (int charge = 0; charge < 5; ++charge) {
          for (int step = 0; step < 5; ++step) {
            cursor = (cursor + 1) % 5;
            if (party[cursor]) break;
          }
          pass.power[cursor] += 1;
        }
      }
    }
  }
  return pass;
}

std::array<Move, 40> AllMoves() {
  std::array<Move, 40> moves{};
  size_t n = 0;
  for (bool row : {true, false})
    for (int32_t index = 0; index < kSize; ++index)
      for (int32_t offset : {-2, -1, 1, 2}) moves[n++] = Move{row, index, offset};
  return moves;
}

Best BestMove(const Grid& grid, const Party& party) {
  Best best;
  auto rank = [](const Move& m) {
    // Smaller is better: distance of the line from the middle, then the drag's length. The
    // order of AllMoves() settles the rest (rows first, lower index, negative offset first).
    return std::abs(m.index - kSize / 2) * 10 + std::abs(m.offset);
  };
  for (const Move& m : AllMoves()) {
    const auto cleared = static_cast<int32_t>(FirstPass(Shifted(grid, m), party).cleared.size());
    if (cleared == 0) continue;
    // Both comparisons are strict, so on a full tie the move listed earlier stays.
    if (!best.found || cleared > best.cleared ||
        (cleared == best.cleared && rank(m) < rank(best.move))) {
      best.found = true;
      best.move = m;
      best.cleared = cleared;
    }
  }
  return best;
}

}  // namespace BoardRules
