#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh release vespertop
exec build/release/app/vespertop "$@"
