#!/usr/bin/env python3
"""Plays the game headless through its automation driver and writes down every sound it starts,
one "<seconds> <clip>" a line, to mix offline as the game mixed it (vespertop_sound_figures).

    bench/Sound/play-mix.py GAME OUT [--scene Infinite3] [--seed 1] [--moves 40]

A bot makes random drags whenever the board takes a move; between moves the game runs frame by
frame, so each sound is placed on the frame it started."""
import argparse
import json
import random
import subprocess
import tempfile

parser = argparse.ArgumentParser()
parser.add_argument("game")
parser.add_argument("out")
parser.add_argument("--scene", default="Infinite3")
parser.add_argument("--seed", type=int, default=1)
parser.add_argument("--moves", type=int, default=40)
args = parser.parse_args()

data = tempfile.mkdtemp()
game = subprocess.Popen([args.game, "--automation", "--data-dir", data, "--seed", str(args.seed)],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def ask(request):
    game.stdin.write(json.dumps(request) + "\n")
    game.stdin.flush()
    return json.loads(game.stdout.readline())


heard = []


def listen():
    state = ask({"cmd": "state"})
    for sound in state.get("sounds") or []:
        heard.append((state["realtime"], sound))
    return state


ask({"cmd": "load", "scene": args.scene})
bot = random.Random(args.seed)
moves = 0
for frame in range(200000):
    reply = ask({"cmd": "wait_input", "timeout": 1 / 60})
    state = listen()
    if not reply.get("ok") or state.get("scene") != args.scene:
        break
    if not reply.get("open"):
        continue
    if moves == args.moves:
        break
    x, y = bot.randrange(5), bot.randrange(5)
    step = bot.choice([1, 2, -1])
    to = [(x + step) % 5, y] if bot.random() < 0.5 else [x, (y + step) % 5]
    ask({"cmd": "drag", "from": [x, y], "to": to})
    listen()
    moves += 1
# Let the last sounds ring out.
for _ in range(180):
    ask({"cmd": "step", "seconds": 1 / 60})
    listen()
ask({"cmd": "quit"})
with open(args.out, "w") as out:
    for at, sound in heard:
        out.write(f"{at:.4f} {sound}\n")
print(f"{len(heard)} sounds in {moves} moves")
