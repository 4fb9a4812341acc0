#!/bin/bash
# Builds the libFuzzer target of TrueType fonts (loading, measuring, drawing
# with every handle setting) with clang in build-fuzz-ttf and runs it for the
# given number of seconds (default 60), starting from tiny generated fonts
# (outline and bitmap), the standard fonts, bitmap fonts of xfonts-base and
# the kept finds. Each input may take at most 10 s and 1 GB; the process at
# most 2 GB. Not part of CI.
#   bash tools/fuzz_ttf.sh [seconds [libFuzzer options]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz-ttf"
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGX_FUZZ=ON -DGX_BENCH=OFF >/dev/null
cmake --build "$out" -j4 --target fuzz_ttf_font
mkdir -p "$out/corpus" "$out/crashes" "$out/run"
python3 "$root/tools/fuzz_font_seed.py" > "$out/corpus/seed.ttf"
python3 "$root/tools/fuzz_font_seed.py" --bdf > "$out/corpus/seed.bdf"
cp -n "$root"/tests/graphics/data/fonts/* "$out/corpus/" 2>/dev/null || true
cp -n /usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf "$out/corpus/" 2>/dev/null || true
# Small X bitmap fonts, as they are installed (gzip) and unpacked.
for name in nil2 micro 5x7; do
  cp -n "/usr/share/fonts/X11/misc/$name.pcf.gz" "$out/corpus/" 2>/dev/null || true
  [ -e "$out/corpus/$name.pcf" ] || gzip -dc "/usr/share/fonts/X11/misc/$name.pcf.gz" > "$out/corpus/$name.pcf" 2>/dev/null || true
done
cd "$out/run"
ASAN_OPTIONS=detect_leaks=1 "$out/tests/fuzz/fuzz_ttf_font" -max_total_time="${1:-60}" -max_len=250000 -timeout=10 \
  -rss_limit_mb=2048 -malloc_limit_mb=1024 -artifact_prefix="$out/crashes/" "${@:2}" "$out/corpus" \
  2> >(grep -v "^Error 6001\\|Failed to load TTF" >&2)
