#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says (Debian's clang-format).
#   tools/check-format.sh            every tracked *.h and *.cpp
#   tools/check-format.sh FILE...    just these
# Prints each line that differs and exits non-zero if any does. To fix: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing: tools/install-deps.sh" >&2; exit 2; }
# Other versions format some constructs differently; the tree is formatted by Debian 12's.
wanted=14
version=$(clang-format --version | sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p')
if [ "$version" != "$wanted" ]; then
  echo "clang-format $wanted is needed (found: $(clang-format --version)); tools/install-deps.sh installs it" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
fi
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "Some files are not formatted; run: clang-format -i <file>" >&2
  exit 1
fi
