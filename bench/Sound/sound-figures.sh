#!/usr/bin/env bash
# The game's sound figures: every clip's peaks, loudness and spectrum, and the worst moment of the
# game's own mix (each music loop at its volume under the loudest four effects at once).
#   bench/Sound/sound-figures.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
ninja -C "$build" vespertop_sounds vespertop_sound_figures >/dev/null
"$build/bench/vespertop_sound_figures" "$build/generated/Resources/Sound" Resources/Common
