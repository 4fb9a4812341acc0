#!/usr/bin/env bash
# Makes the README's screenshots (docs/start_menu.png, docs/level.png): runs
# the built game in a private Xvfb server, drives it with xdotool and reads
# its window with the tests' gx_x11_shot. Needs a build in build/ (with
# tests). Usage: bash tools/screenshots.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
shot="$build/tests/gx_x11_shot"
for f in "$build/tolvenar" "$shot"; do
  [ -x "$f" ] || { echo "screenshots: $f is missing; build first" >&2; exit 1; }
done

work="$(mktemp -d)"
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.err" &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$build/run" && GX="$build" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$build/tolvenar") &
game=$!
id=""
for _ in $(seq 100); do
  id="$(xwininfo -name Tolvenar 2>/dev/null | awk '/Window id:/ {print $4}')" && [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "screenshots: the game's window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$id"

to_png() {
  /usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2], optimize=True)' "$1" "$2"
}

mkdir -p "$root/docs"
sleep 1
"$shot" "$id" "$work/menu.ppm"
to_png "$work/menu.ppm" "$root/docs/start_menu.png"

# Level 1, after a few steps to the right and down.
xdotool key Return
sleep 1
xdotool keydown Right sleep 0.5 keydown Down sleep 0.3 keyup Down keyup Right
sleep 0.3
"$shot" "$id" "$work/level.ppm"
to_png "$work/level.ppm" "$root/docs/level.png"

xdotool key Escape
sleep 0.5
xdotool key Escape
wait "$game"
game=""
echo "screenshots: docs/start_menu.png docs/level.png"
