#!/bin/bash
# Builds the libFuzzer target of the animation file reader with clang and
# runs it for the given number of seconds (default 60). Not part of CI.
#   bash tools/fuzz_animation_file.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(sdl-config --cflags) \
  "$root/tests/fuzz/fuzz_animation_file.cpp" "$root/engine/graphics/gx_animation_file.cpp" \
  -o "$out/fuzz_animation_file"
printf 'a.bmp 100\r\n\r\n b.bmp\rc.bmp x  -2147483648 \n13' > "$out/corpus/seed.anim"
"$out/fuzz_animation_file" -max_total_time="${1:-60}" -max_len=4096 "$out/corpus"
