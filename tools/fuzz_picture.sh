#!/bin/bash
# Builds the libFuzzer target of picture loading with clang and runs it for
# the given number of seconds (default 60), starting from the generated
# pictures. Not part of CI; needs a build of the assets (build/).
#   bash tools/fuzz_picture.sh [seconds [libFuzzer options]]
# e.g. -fork=2 -ignore_crashes=1 to collect several crashing inputs in one run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
mkdir -p "$out/picture-corpus" "$out/picture-crashes"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(sdl-config --cflags) \
  "$root/tests/fuzz/fuzz_picture.cpp" "$root/engine/graphics/gx_picture_file.cpp" \
  $(sdl-config --libs) -lSDL_image -lgif \
  -o "$out/fuzz_picture"
# Small seeds of every accepted format: the picture samples (PNG with
# ancillary chunks, interlaced PNG, baseline and progressive JPEG, GIF, BMP)
# and the generated pictures.
cp -n "$root"/tests/graphics/data/samples/* "$out/picture-corpus/"
find "$root/build" -path '*pics*' \( -name '*.gif' -o -name '*.png' -o -name '*.jpg' -o -name '*.bmp' \) -size -8k \
  -exec cp -n {} "$out/picture-corpus/" \; 2>/dev/null || true
# A 2 x 2 BMP (24 bits) and the start of a PCX, a format that is refused.
printf 'BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\xff\0\0\0\xff\0\0\0\0\0\xff\xff\xff\xff\0\0' \
  > "$out/picture-corpus/seed.bmp"
printf '\x0a\x05\x01\x08\0\0\0\0\x03\0\x03\0' > "$out/picture-corpus/seed.pcx"
ASAN_OPTIONS=detect_leaks=0 "$out/fuzz_picture" -max_total_time="${1:-60}" -max_len=4096 -timeout=60 \
  -rss_limit_mb=4096 -artifact_prefix="$out/picture-crashes/" "${@:2}" "$out/picture-corpus"
