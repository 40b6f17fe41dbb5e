#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for a while, starting from its seed corpus in fuzz/corpus/<target>/:
#   tools/fuzz.sh [seconds per target, default 60] [target...]
#     (save_file settings_file automation prefab replay_file)
# Inputs that reach new code are kept in build/fuzz/corpus/<target>/ for the next run; an input
# that makes a target fail is written to build/fuzz/faults/<target>/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save_file settings_file automation prefab replay_file)

bash tools/install-deps.sh fuzz
dir=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESPERTOP_FUZZ=ON -DVESPERTOP_TESTS=OFF -DVESPERTOP_BENCH=OFF -DVESPERTOP_SDL=OFF >/dev/null
ninja -C "$dir" "${targets[@]/#/fuzz_}"

failed=()
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/faults/$t"
  log="$dir/fuzz_$t.log"
  echo "== fuzz_$t, ${seconds} s"
  status=0
  "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/faults/$t/" \
    "$dir/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|^#[0-9]+ +DONE' "$log" || true
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|fuzz fault|Test unit written' "$log" | head -20 || true
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $dir/faults/, logs in $dir/)" >&2
  exit 1
fi
echo "fuzzing found no faults"
