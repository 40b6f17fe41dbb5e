#!/usr/bin/env bash
# Builds the game and its tests (installing what is missing) and runs the tests.
#   tools/test.sh            release build
#   tools/test.sh sanitize   debug build under AddressSanitizer and UndefinedBehaviorSanitizer
#   tools/test.sh ubsan-pools  debug build under UndefinedBehaviorSanitizer, component pools on
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
bash tools/install-deps.sh
bash tools/build.sh "$flavour"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "build/$flavour" --output-on-failure -j "$jobs"
