// The board as the game's state tells it, and a move that clears a run on it.
'use strict';

// The board as colours by cell, from the game's state.
function boardOf(tiles) {
  const board = Array.from({ length: 5 }, () => Array(5).fill(-1));
  for (const t of tiles) {
    const p = t.TilePos;
    const x = Array.isArray(p) ? p[0] : p.x, y = Array.isArray(p) ? p[1] : p.y;
    if (x >= 0 && x < 5 && y >= 0 && y < 5) board[x][y] = t.Value;
  }
  return board;
}

function hasRun(board) {
  for (let a = 0; a < 5; ++a)
    for (let b = 0; b + 2 < 5; ++b) {
      const r = board[b][a], c = board[a][b];
      if (r >= 0 && r === board[b + 1][a] && r === board[b + 2][a]) return true;
      if (c >= 0 && c === board[a][b + 1] && c === board[a][b + 2]) return true;
    }
  return false;
}

// A row or column shift of 1 to 4 cells that makes a run: the cells to drag from and to.
function findClearingDrag(board) {
  for (let line = 0; line < 5; ++line)
    for (let k = 1; k < 5; ++k) {
      for (const row of [true, false]) {
        const b = board.map((c) => c.slice());
        for (let i = 0; i < 5; ++i) {
          if (row) b[(i + k) % 5][line] = board[i][line];
          else b[line][(i + k) % 5] = board[line][i];
        }
        if (hasRun(b)) return row ? { from: [0, line], to: [k, line] } : { from: [line, 0], to: [line, k] };
      }
    }
  return null;
}

module.exports = { boardOf, hasRun, findClearingDrag };
