#!/usr/bin/env python3
"""Plays the game offscreen and writes screenshots of the menu pages and of plays.

    python3 tools/screenshots.py [--game build/release/app/vespertop] [--out docs/screenshots]
                                 [--grey]

It drives `vespertop --automation --render` through its JSON requests: clicks the menu's tabs,
then plays a story chapter, both endless variants and a lost chapter with moves it works out
from the board, catching the moments a player sees (opening, a drag in progress, tiles flying
to their heroes, heroes attacking, enemies striking, poison, victory, defeat, the endless end).
With --grey every picture also gets a greyscale copy (needs python3-pil)."""

import argparse
import json
import os
import subprocess
import sys
import tempfile

W, H = 720, 1280


class Game:
    def __init__(self, exe, data_dir, seed):
        self.p = subprocess.Popen(
            [exe, "--automation", "--render", "--size", f"{W}x{H}", "--data-dir", data_dir, "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, **req):
        self.p.stdin.write(json.dumps(req) + "\n")
        self.p.stdin.flush()
        reply = json.loads(self.p.stdout.readline())
        if not reply.get("ok"):
            raise RuntimeError(f"{req}: {reply.get('error')}")
        return reply

    def step(self, s):
        return self.ask(cmd="step", seconds=s)

    def shot(self, path):
        self.ask(cmd="screenshot", path=path)
        print(path)

    def state(self):
        return self.ask(cmd="state")

    def close(self):
        try:
            self.ask(cmd="quit")
        except Exception:
            pass
        self.p.wait(timeout=10)


# ---------------------------------------------------------------- moves worked out from the board

def runs(grid):
    """Cells in a horizontal or vertical run of three or more of one colour."""
    hit = set()
    for y in range(5):
        for x in range(3):
            v = grid[x][y]
            if v > 0 and v != 6 and all(grid[x + k][y] % 10 == v % 10 for k in range(3)):
                hit |= {(x + k, y) for k in range(3)}
    for x in range(5):
        for y in range(3):
            v = grid[x][y]
            if v > 0 and v != 6 and all(grid[x][y + k] % 10 == v % 10 for k in range(3)):
                hit |= {(x, y + k) for k in range(3)}
    return hit


def shifted(grid, row, line, k):
    g = [list(c) for c in grid]
    if row:
        vals = [grid[x][line] for x in range(5)]
        for x in range(5):
            g[(x + k) % 5][line] = vals[x]
    else:
        vals = [grid[line][y] for y in range(5)]
        for y in range(5):
            g[line][(y + k) % 5] = vals[y]
    return g


def moves(grid):
    for row in (True, False):
        for line in range(5):
            for k in (1, 2, -1, -2):
                yield row, line, k, shifted(grid, row, line, k)


def best_move(grid, want_match=True):
    best = None
    for row, line, k, g in moves(grid):
        n = len(runs(g))
        if want_match and n > (best[0] if best else 0):
            best = (n, row, line, k)
        if not want_match and n == 0:
            return (0, row, line, k)
    return best


def drag_for(move):
    _, row, line, k = move
    if row:
        return dict(cmd="drag", **{"from": [2, line], "to": [2 + k, line]})
    return dict(cmd="drag", **{"from": [line, 2], "to": [line, 2 + k]})


def grid_of(g):
    return g.state()["play"]["TileDATA"]


# ---------------------------------------------------------------- the scenes

def menu(g, out):
    g.ask(cmd="load", scene="Menu")
    g.step(1.5)
    g.shot(f"{out}/menu-campaign.png")
    g.ask(cmd="click", path="Canvas/Pages/Campaign/List/Volume0")
    g.step(0.6)
    g.ask(cmd="pointer", action="down", x=360, y=1280 - 420)
    g.step(0.05)
    g.shot(f"{out}/menu-campaign-press.png")
    g.ask(cmd="pointer", action="up", x=30, y=30)
    g.step(0.6)
    g.shot(f"{out}/menu-campaign-open.png")
    for i, name in enumerate(("endless", "upgrades", "settings", "help"), start=1):
        g.ask(cmd="click", path=f"Canvas/Tabs/Tab{i}")
        g.step(0.8)
        g.shot(f"{out}/menu-{name}.png")


def cell_px(x, y):
    # Board cell centres on a 720 x 1280 picture, pixels from the bottom left.
    return 120 + 120 * x, 80 + 120 * y


def panel_shown(s):
    hud = s.get("hud") or {}
    return any((hud.get(k) or {}).get("shown") for k in ("win_WINOBJ", "win_LOSEOBJ", "win_ENDOBJ"))


def enemy_hp(s):
    return sum(e["bloodNow"] + e["shellNow"] for e in (s.get("enemies") or []) if e)


class Catcher:
    """Takes each named moment once per play."""

    def __init__(self, g, out, tag, wanted):
        self.g, self.out, self.tag, self.wanted, self.taken = g, out, tag, set(wanted), set()

    def take(self, key, settle=0.0):
        if key in self.wanted and key not in self.taken:
            if settle:
                self.g.step(settle)
            self.g.shot(f"{self.out}/{self.tag}-{key}.png")
            self.taken.add(key)

    def done(self):
        return self.wanted <= self.taken


def turn(g, mv, c, drag_shot=False):
    """One move, watched until the board opens again or a panel shows."""
    _, row, line, k = mv
    if drag_shot and "drag" in c.wanted and "drag" not in c.taken:
        x0, y0 = cell_px(2, line) if row else cell_px(line, 2)
        dx, dy = (120 * k, 0) if row else (0, 120 * k)
        g.ask(cmd="pointer", action="down", x=x0, y=y0)
        g.step(0.05)
        for f in (0.3, 0.6):
            g.ask(cmd="pointer", action="move", x=x0 + dx * f, y=y0 + dy * f)
            g.step(0.05)
        c.take("drag")
        g.ask(cmd="pointer", action="move", x=x0 + dx, y=y0 + dy)
        g.step(0.05)
        g.ask(cmd="pointer", action="up", x=x0 + dx, y=y0 + dy)
        g.step(0.05)
    else:
        g.ask(**drag_for(mv))
    before = g.state()
    hp, blood, t = enemy_hp(before), before["play"]["bloodNow"], 0.0
    while t < 25:
        g.step(0.1)
        t += 0.1
        s = g.state()
        if 0.3 <= t < 0.45:
            c.take("clear")
        if enemy_hp(s) < hp:
            c.take("attack", 0.15)
        if s["play"]["bloodNow"] < blood:
            c.take("strike", 0.1)
        if s["play"]["poison"] > 0:
            c.take("poisoned", 0.3)
        hp, blood = enemy_hp(s), s["play"]["bloodNow"]
        if panel_shown(s):
            g.step(1.2)
            return s
        if s["play"]["touch_Key"] and not s["play"]["boardBusy"] and t > 0.5:
            return s
    return s


def play(g, out, scene, tag, wanted, match=True, turns=40):
    c = Catcher(g, out, tag, wanted)
    g.ask(cmd="load", scene=scene)
    g.step(1.2)
    c.take("walk")
    g.ask(cmd="wait_input", timeout=20)
    g.step(0.3)
    c.take("opening")
    s = g.state()
    for i in range(turns):
        grid = s["play"]["TileDATA"]
        mv = (best_move(grid) if match else best_move(grid, False)) or best_move(grid, not match) or (0, True, 0, 1)
        s = turn(g, mv, c, drag_shot=(i == 0))
        if panel_shown(s):
            c.take("end")
            break
        g.ask(cmd="wait_input", timeout=20)
        s = g.state()
        if c.done():
            break
    return c


def preview_and_hint(g, out):
    """A line held where it would clear (its tiles glow, the heroes show what they would gain),
    then the hint after eight seconds without a touch."""
    g.ask(cmd="load", scene="Infinite5")
    g.ask(cmd="wait_input", timeout=20)
    for _ in range(6):
        grid = grid_of(g)
        # The move that charges the most heroes, for the most labels.
        mv = max(((len({grid_after[x][y] % 10 for x, y in runs(grid_after)}), len(runs(grid_after)), row, line, k)
                  for row, line, k, grid_after in moves(grid)), default=None)
        if mv and mv[0] >= 2:
            break
        g.ask(**drag_for(best_move(grid) or (0, True, 0, 1)))
        g.ask(cmd="wait_input", timeout=20)
    _, _, row, line, k = mv
    g.ask(**drag_for((0, row, line, k)), release=False)
    g.step(0.2)
    g.shot(f"{out}/board-preview.png")
    g.ask(cmd="pointer", action="up", x=0, y=0)
    g.step(0.1)
    g.ask(cmd="wait_input", timeout=30)
    g.step(8.6)
    g.shot(f"{out}/board-hint.png")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/release/app/vespertop")
    ap.add_argument("--out", default="docs/screenshots")
    ap.add_argument("--grey", action="store_true")
    ap.add_argument("--only", default="")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    out = os.path.abspath(a.out)
    only = set(a.only.split(",")) if a.only else None
    with tempfile.TemporaryDirectory() as data:
        g = Game(a.game, data, seed=3)
        try:
            if not only or "menu" in only:
                heroes = [{"useKey": k < 4, "basePower": 1 + k % 3, "baseSkill": 1 + k % 2} for k in range(5)]
                g.ask(cmd="set_save", fields={"coin": 12, "goLevel": 4, "InfiniteMaxLevel": 7, "Ren": heroes})
                g.ask(cmd="save")
                menu(g, out)
            if not only or "story" in only:
                g.ask(cmd="set_save", fields={"goLevel": 0, "nowLevel": 0, "goVolume": 0, "goChapter": 0})
                g.ask(cmd="save")
                play(g, out, "Play", "story", ["walk", "opening", "drag", "clear", "attack", "end"])
            if not only or "endless" in only:
                play(g, out, "Infinite5", "endless5", ["opening", "drag", "clear", "attack"], turns=6)
                play(g, out, "Infinite3", "endless3", ["opening", "strike", "poisoned", "end"], match=False, turns=80)
            if not only or "board" in only:
                preview_and_hint(g, out)
            if not only or "defeat" in only:
                g.ask(cmd="set_save", fields={"goLevel": 7, "nowLevel": 7, "goVolume": 0, "goChapter": 7})
                g.ask(cmd="save")
                play(g, out, "Play", "defeat", ["opening", "strike", "poisoned", "end"], match=False, turns=80)
        finally:
            g.close()
    if a.grey:
        from PIL import Image
        for f in sorted(os.listdir(out)):
            if f.endswith(".png") and not f.endswith("-grey.png"):
                Image.open(os.path.join(out, f)).convert("L").save(os.path.join(out, f[:-4] + "-grey.png"))


if __name__ == "__main__":
    sys.exit(main())
