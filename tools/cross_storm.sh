#!/usr/bin/env bash
# Runs the cross-subsystem storm (the cross_storm test of
# test_widgets) for longer than CI does, seed after seed, and prints the
# seed of the first failing run so that it replays.
#   GX_CROSS_STORM_SEED     first seed (default: a random one)
#   GX_CROSS_STORM_SECONDS  seconds per seed (default 10)
#   GX_CROSS_STORM_RUNS     how many seeds, one after the other (default 1)
#   GX_CROSS_STORM_BUILD    plain, asan or tsan (default plain)
#   GX_CROSS_STORM_NO_RESTART  set: the network layer is never restarted
#                              (to look past a restart fault)
# e.g. GX_CROSS_STORM_SEED=7 GX_CROSS_STORM_SECONDS=60 GX_CROSS_STORM_BUILD=tsan bash tools/cross_storm.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seed=${GX_CROSS_STORM_SEED:-$(( (RANDOM << 15) | RANDOM ))}
seconds=${GX_CROSS_STORM_SECONDS:-10}
runs=${GX_CROSS_STORM_RUNS:-1}
kind=${GX_CROSS_STORM_BUILD:-plain}
case "$kind" in
  plain) dir=build; options=() ;;
  asan) dir=build-sanitize; options=(-DGX_SANITIZE=ON -DGX_BENCH=OFF) ;;
  tsan) dir=build-tsan; options=(-DGX_TSAN=ON -DGX_BENCH=OFF) ;;
  *) echo "GX_CROSS_STORM_BUILD must be plain, asan or tsan" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$root/$dir" -j "${GX_JOBS:-4}" --target test_widgets >/dev/null
mkdir -p "$root/$dir/test-run"
cd "$root/$dir/test-run"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GX="$root/$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1}
for (( run = 0; run < runs; ++run )); do
  current=$(( seed + run ))
  if ! GX_CROSS_STORM_SEED=$current GX_CROSS_STORM_SECONDS=$seconds \
      ../tests/test_widgets --gtest_filter='cross_storm.*' --gtest_brief=1; then
    echo "failing seed: $current ($kind build, $seconds s); replay with:"
    echo "  GX_CROSS_STORM_SEED=$current GX_CROSS_STORM_SECONDS=$seconds GX_CROSS_STORM_BUILD=$kind bash tools/cross_storm.sh"
    exit 1
  fi
done
echo "storm: seeds $seed to $(( seed + runs - 1 )), $seconds s each, $kind build: no fault found"
