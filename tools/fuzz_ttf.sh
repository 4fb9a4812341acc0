#!/bin/bash
# Builds the libFuzzer target of TrueType fonts (loading, measuring, drawing)
# with clang in build-fuzz-ttf and runs it for the given number of seconds
# (default 60), starting from a tiny generated font, the standard fonts and
# the kept finds. Not part of CI.
#   bash tools/fuzz_ttf.sh [seconds [libFuzzer options]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz-ttf"
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGX_FUZZ=ON -DGX_BENCH=OFF >/dev/null
cmake --build "$out" -j8 --target fuzz_ttf_font
mkdir -p "$out/corpus" "$out/crashes" "$out/run"
python3 "$root/tools/fuzz_font_seed.py" > "$out/corpus/seed.ttf"
cp -n "$root"/tests/graphics/data/fonts/*.ttf "$out/corpus/" 2>/dev/null || true
cp -n /usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf "$out/corpus/" 2>/dev/null || true
cd "$out/run"
ASAN_OPTIONS=detect_leaks=1 "$out/tests/fuzz/fuzz_ttf_font" -max_total_time="${1:-60}" -max_len=70000 -timeout=30 \
  -rss_limit_mb=4096 -artifact_prefix="$out/crashes/" "${@:2}" "$out/corpus" 2> >(grep -v "^Error 6001\\|Failed to load TTF" >&2)
