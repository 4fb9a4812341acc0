#!/usr/bin/env bash
# CPU time of the real game over 10 seconds in the start menu and in level 5,
# on a private Xvfb server, driven with xdotool.
#   bench/game_cpu.sh [build directory] [seconds]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
seconds="${2:-10}"
n=$((200 + RANDOM % 500))
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=":$n"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
trap 'kill $game "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY="$display" GX="$build" SDL_AUDIODRIVER=dummy
cd "$build/run"
"$build/tolvenar" >/dev/null 2>&1 &
game=$!
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
measure() {
    local before after
    before=$(cpu)
    sleep "$seconds"
    after=$(cpu)
    echo "$1: $(awk -v t="$((after - before))" -v hz="$ticks" -v s="$seconds" \
        'BEGIN { printf "%.2f s CPU in %d s (%.0f%%)", t / hz, s, 100 * t / hz / s }')"
}
sleep 3
measure "start menu"
key() { xdotool search --sync --onlyvisible --pid "$game" >/dev/null 2>&1 || true; xdotool key "$@"; sleep 0.7; }
key Return
for _ in 2 3 4 5; do key n; done
sleep 1
measure "level 5"
