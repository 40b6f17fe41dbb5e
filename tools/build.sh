#!/usr/bin/env bash
# Configures and builds one flavour of the game:
#   tools/build.sh [release|sanitize|ubsan-pools] [targets...]
# sanitize: debug build under AddressSanitizer and UndefinedBehaviorSanitizer; the component
#   pools are off there, so that AddressSanitizer sees every allocation on its own.
# ubsan-pools: debug build under UndefinedBehaviorSanitizer alone, with the pools on as players
#   run them (misaligned or overlapping component memory shows up here).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
shift || true
case "$flavour" in
  release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) dir=build/sanitize; flags=(-DCMAKE_BUILD_TYPE=Debug -DVESPERTOP_SANITIZE=ON -DVESPERTOP_BENCH=OFF) ;;
  ubsan-pools) dir=build/ubsan-pools; flags=(-DCMAKE_BUILD_TYPE=Debug -DVESPERTOP_UBSAN=ON -DVESPERTOP_BENCH=OFF) ;;
  *) echo "unknown flavour $flavour (release, sanitize or ubsan-pools)" >&2; exit 2 ;;
esac
# CI (and anyone who sets VESPERTOP_WERROR=1) builds with warnings as errors.
if [ "${VESPERTOP_WERROR:-0}" = 1 ]; then flags+=(-DVESPERTOP_WERROR=ON); else flags+=(-DVESPERTOP_WERROR=OFF); fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
ninja -C "$dir" "$@"
