#!/usr/bin/env bash
# The game's sound figures: every clip's peaks, loudness and spectrum, the worst moment of the
# game's own mix (each music loop at its volume under the loudest four effects at once), and a
# real play's sounds (an endless run by a bot, 40 moves) mixed offline as the game mixed them.
#   bench/Sound/sound-figures.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
ninja -C "$build" vespertop vespertop_sounds vespertop_sound_figures >/dev/null
play=$(mktemp)
trap 'rm -f "$play"' EXIT
python3 bench/Sound/play-mix.py "$build/app/vespertop" "$play" --scene Infinite3 --seed 1 --moves 40
"$build/bench/vespertop_sound_figures" "$build/generated/Resources/Sound" Resources/Common "$play"
