#!/usr/bin/env python3
"""How long the player waits: the real time from the release of a move to the board taking the
next one, over single-run turns, with fast battle off and on.

    bench/Play/turn-times.py [GAME] [--turns 20] [--seed 1] [--scene Infinite5] [--hold] [--list]

For each setting the game runs headless through its automation driver (`--automation`, a fresh
data folder). Whenever the board takes a move the bot makes, by a real drag, a move that lines up
exactly one run of three; the wait is `wait_input`'s, counted in frames of the null platform's
clock (1/60 s of real time each, whatever the game's time scale), plus the release frame. A turn
counts as single-run when its board cleared in one pass (one tile-clearing sound) and no stage
ended (the level stayed); other turns are played but not counted. With --hold a finger is held
off the board (on the top bar's left) from each release until the board opens again.

Prints the median, the fastest and the slowest turn per setting; exits 1 when a setting could
not play enough single-run turns."""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_GAME = os.path.join(HERE, "..", "..", "build", "release", "app", "vespertop")
FRAME = 1 / 60

parser = argparse.ArgumentParser()
parser.add_argument("game", nargs="?", default=DEFAULT_GAME)
parser.add_argument("--turns", type=int, default=20)
parser.add_argument("--seed", type=int, default=1)
parser.add_argument("--scene", default="Infinite5")
parser.add_argument("--hold", action="store_true", help="hold a finger off the board as well")
parser.add_argument("--list", action="store_true", help="print every counted turn's time too")
args = parser.parse_args()


def colour(v):
    return v % 10 if v > 0 else v


def runs(grid):
    """The runs of three or more on a grid [x][y]: a list of (length, cells)."""
    found = []
    for horizontal in (True, False):
        for line in range(5):
            i = 0
            while i < 5:
                x, y = (i, line) if horizontal else (line, i)
                c = colour(grid[x][y])
                j = i + 1
                while j < 5:
                    xx, yy = (j, line) if horizontal else (line, j)
                    if c < 1 or c > 5 or colour(grid[xx][yy]) != c:
                        break
                    j += 1
                if c >= 1 and c <= 5 and j - i >= 3:
                    found.append(j - i)
                i = j
    return found


def shifted(grid, horizontal, line, shift):
    out = [col[:] for col in grid]
    for i in range(5):
        to = (i + shift) % 5
        if horizontal:
            out[to][line] = grid[i][line]
        else:
            out[line][to] = grid[line][i]
    return out


def single_run_move(grid):
    """A drag (from, to) that lines up exactly one run of three and nothing else, or None."""
    for horizontal in (True, False):
        for line in range(5):
            for shift in range(1, 5):
                if runs(shifted(grid, horizontal, line, shift)) == [3]:
                    if horizontal:
                        return [0, line], [shift, line]
                    return [line, 0], [line, shift]
    return None


class Game:
    def __init__(self, path, seed):
        self.data = tempfile.mkdtemp(prefix="vespertop-turns-")
        self.proc = subprocess.Popen(
            [path, "--automation", "--data-dir", self.data, "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, request):
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        reply = json.loads(self.proc.stdout.readline())
        if not reply.get("ok"):
            raise RuntimeError(f"{request}: {reply.get('error')}")
        return reply

    def close(self):
        self.proc.stdin.write('{"cmd":"quit"}\n')
        self.proc.stdin.close()
        self.proc.wait()


def grid_of(state):
    grid = [[0] * 5 for _ in range(5)]
    for t in state["tiles"]:
        x, y = t["TilePos"]
        grid[x][y] = t["Value"]
    return grid


def off_board_point(game):
    """A point of the top bar's level label: off the board and on no button."""
    for e in game.ask({"cmd": "ui"})["elements"]:
        if e["path"].endswith("TopBar/LevelTxt"):
            x, y, w, h = e["rect"]
            return x + w * 0.2, y + h / 2
    raise RuntimeError("no top bar")


def measure(fast):
    game = Game(args.game, args.seed)
    try:
        game.ask({"cmd": "set_settings", "fields": {"fastBattle": fast}})
        # A long life, so that the enemies' blows never end the run.
        game.ask({"cmd": "set_save", "fields": {"blood": 100000}})
        game.ask({"cmd": "save"})  # a scene reads the record from the file as it loads
        game.ask({"cmd": "load", "scene": args.scene})
        game.ask({"cmd": "wait_input", "timeout": 60})
        hold_at = off_board_point(game) if args.hold else None
        times = []
        for _ in range(args.turns * 20):
            if len(times) == args.turns:
                break
            state = game.ask({"cmd": "state"})
            move = single_run_move(grid_of(state))
            if move is None:  # no move makes exactly one run: any move, not counted
                move = ([0, 0], [1, 0])
            level = state["play"]["Level"]
            drag = game.ask({"cmd": "drag", "from": move[0], "to": move[1]})
            if hold_at:
                game.ask({"cmd": "pointer", "action": "down", "x": hold_at[0], "y": hold_at[1]})
            wait = game.ask({"cmd": "wait_input", "timeout": 120})
            if hold_at:
                game.ask({"cmd": "pointer", "action": "up", "x": hold_at[0], "y": hold_at[1]})
                game.ask({"cmd": "step", "seconds": FRAME})
            after = game.ask({"cmd": "state"})
            if not wait["open"]:
                raise RuntimeError("the board did not open again")
            clears = sum(1 for s in after.get("sounds") or [] if "TILE_Delete" in s)
            single = clears == 1 and after["play"]["Level"] == level
            if drag["moved"] and single and runs(shifted_grid(move, state)) == [3]:
                times.append(wait["waited"] + FRAME)  # the release frame, and the wait after it
        return times
    finally:
        game.close()


def shifted_grid(move, state):
    (fx, fy), (tx, ty) = move
    grid = grid_of(state)
    if fy == ty:
        return shifted(grid, True, fy, tx - fx)
    return shifted(grid, False, fx, ty - fy)


failed = False
for fast in (False, True):
    times = measure(fast)
    name = "fast battle on " if fast else "fast battle off"
    if args.hold:
        name += ", finger held"
    if len(times) < args.turns:
        print(f"{name}: only {len(times)} single-run turns", file=sys.stderr)
        failed = True
        continue
    if args.list:
        print(" ".join(f"{t:.3f}" for t in sorted(times)))
    print(f"{name}: median {statistics.median(times):.3f} s real time over {len(times)} "
          f"single-run turns (fastest {min(times):.3f} s, slowest {max(times):.3f} s)")
sys.exit(1 if failed else 0)
