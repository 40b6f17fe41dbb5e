#!/usr/bin/env bash
# Configures and builds one flavour of the game: tools/build.sh [release|sanitize] [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
shift || true
case "$flavour" in
  release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) dir=build/sanitize; flags=(-DCMAKE_BUILD_TYPE=Debug -DVESPERTOP_SANITIZE=ON -DVESPERTOP_BENCH=OFF) ;;
  *) echo "unknown flavour $flavour (release or sanitize)" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
ninja -C "$dir" "$@"
