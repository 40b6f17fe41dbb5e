#!/usr/bin/env bash
# The desktop front end's figures in a real window: start-up to the first frame (against a bare
# SDL program), the idle menu's processor use, and the peak memory of a play with drags sent by a
# real X input tool. Runs under the current X display, or starts a virtual one (Xvfb) if there is
# none. Needs xvfb and xdotool (VESPERTOP_DESKTOP_CHECKS=1 tools/install-deps.sh).
#   bench/Sdl/desktop-figures.sh [build-dir]
set -euo pipefail
build=${1:-build/release}
game="$build/app/vespertop"
bare="$build/bench/vespertop_bare_window"
data=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:97
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

now() { date +%s.%N; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# Milliseconds from the process start to its "first frame <time>" line.
first_frame_ms() {
  local t0 line
  t0=$(now)
  line=$("$@" 2>/dev/null | grep -m1 '^first frame')
  awk -v a="$t0" -v b="${line#first frame }" 'BEGIN {printf "%.1f\n", (b - a) * 1000}'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

echo "start-up to the first frame shown (median of 10):"
for _ in $(seq 10); do VESPERTOP_REPORT_FIRST_FRAME=1 first_frame_ms "$game" --data-dir "$data"; done | median |
  awk '{printf "  game (menu)      %.1f ms\n", $1}'
for _ in $(seq 10); do first_frame_ms "$bare"; done | median | awk '{printf "  bare SDL window  %.1f ms\n", $1}'

echo "the menu left alone for 10 s:"
"$game" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep 2
a=$(cpu_ticks $pid)
sleep 10
b=$(cpu_ticks $pid)
hz=$(getconf CLK_TCK)
awk -v t=$((b - a)) -v hz="$hz" 'BEGIN {printf "  %.2f %% of one core\n", t / hz / 10 * 100}'
kill -TERM $pid; wait $pid 2>/dev/null || true

echo "a play for 20 s with a drag across the board every second:"
"$game" --data-dir "$data" --scene Play >/dev/null 2>&1 &
pid=$!
sleep 2
win=$(xdotool search --sync --pid $pid | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"
for i in $(seq 18); do
  # Rows of the 5 x 5 board lie in the lower half of the portrait window.
  y=$((Y + HEIGHT * (60 + (i % 5) * 7) / 100))
  xdotool mousemove $((X + WIDTH * 25 / 100)) $y mousedown 1 sleep 0.1 mousemove $((X + WIDTH * 50 / 100)) $y sleep 0.1 \
    mousemove $((X + WIDTH * 70 / 100)) $y mouseup 1
  sleep 0.8
done
awk '/VmHWM/ {printf "  peak memory %.1f MB\n", $2 / 1024}' "/proc/$pid/status"
kill -TERM $pid; wait $pid 2>/dev/null || true
