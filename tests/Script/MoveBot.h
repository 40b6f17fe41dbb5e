#pragma once
// A simple player for whole-play tests and the endless benchmark: it looks at the board grid,
// tries every move (each row and each column shifted by 1 to 4 cells, with wrap-around) on a
// copy, and picks the one that clears the most tiles of the party's colours. It knows nothing
// of the game beyond the grid's encoding; the move itself is then made by a real drag.

#include <array>
#include <cstdint>

namespace movebot {

using Grid = std::array<std::array<int32_t, 5>, 5>;  // [x][y], as the controller's TileDATA

struct Move {
  int fromX = 0, fromY = 0;  // the cell picked up
  int toX = 0, toY = 0;      // where it is dropped (may lie beyond 4: the line wraps)
  int score = 0;
};

// The grid after dragging a row (horizontal) or column right / up by `shift` cells.
inline Grid Shifted(const Grid& g, bool horizontal, int line, int shift) {
  Grid out = g;
  for (int i = 0; i < 5; ++i) {
    const int to = (i + shift) % 5;
    if (horizontal)
      out[to][line] = g[i][line];
    else
      out[line][to] = g[line][i];
  }
  return out;
}

inline int Colour(int32_t v) {
  return v % 10;
}

// How much a grid is worth: every tile in a line of three or more of one colour counts, more
// for the party's colours and the five-run tiles.
inline int Score(const Grid& g, const std::array<bool, 5>& party) {
  std::array<std::array<bool, 5>, 5> hit{};
  auto same = [&](int x, int y, int c) { return Colour(g[x][y]) == c; };
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const int c = Colour(g[x][y]);
      if (c < 1) continue;
      int run = 1;
      while (x + run < 5 && same(x + run, y, c)) ++run;
      if (run >= 3)
        for (int k = 0; k < run; ++k) hit[x + k][y] = true;
      run = 1;
      while (y + run < 5 && same(x, y + run, c)) ++run;
      if (run >= 3)
        for (int k = 0; k < run; ++k) hit[x][y + k] = true;
    }
  int score = 0;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) {
      if (!hit[x][y]) continue;
      const int c = Colour(g[x][y]);
      if (c == 6)
        score += 4;
      else if (c >= 1 && c <= 5 && party[static_cast<size_t>(c - 1)])
        score += g[x][y] > 10 ? 3 : 2;
      else
        score += 1;
    }
  return score;
}

// The best move; `turn` varies the pick among moves that clear nothing, so a stuck board moves.
inline Move Pick(const Grid& g, const std::array<bool, 5>& party, int turn = 0) {
  Move best;
  bool found = false;
  for (int horizontal = 1; horizontal >= 0; --horizontal)
    for (int line = 0; line < 5; ++line)
      for (int shift = 1; shift <= 4; ++shift) {
        const int s = Score(Shifted(g, horizontal != 0, line, shift), party);
        if (found && s <= best.score) continue;
        found = true;
        best.score = s;
        if (horizontal) {
          best.fromX = 0, best.fromY = line, best.toX = shift, best.toY = line;
        } else {
          best.fromX = line, best.fromY = 0, best.toX = line, best.toY = shift;
        }
      }
  if (best.score == 0) {
    const int k = ((turn % 40) + 40) % 40;
    const bool horizontal = k < 20;
    const int line = (k % 20) / 4, shift = k % 4 + 1;
    best = horizontal ? Move{0, line, shift, line, 0} : Move{line, 0, line, shift, 0};
  }
  return best;
}

}  // namespace movebot
