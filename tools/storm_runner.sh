# Sourced by the storm scripts: builds a test program and runs one seeded
# storm suite seed after seed, stopping at the first failing seed with the
# command that replays it.
#   run_storm PREFIX TARGET SUITE SCRIPT
# reads PREFIX_SEED, PREFIX_SECONDS, PREFIX_RUNS and PREFIX_BUILD (plain, asan
# or tsan) and hands PREFIX_SEED and PREFIX_SECONDS to the test; GX_JOBS sets
# the build's parallel jobs (default: every core).
run_storm() {
  local prefix=$1 target=$2 suite=$3 script=$4
  local root seed_var seconds_var runs_var build_var
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  seed_var=${prefix}_SEED seconds_var=${prefix}_SECONDS runs_var=${prefix}_RUNS build_var=${prefix}_BUILD
  local seed=${!seed_var:-$(( (RANDOM << 15) | RANDOM ))}
  local seconds=${!seconds_var:-10}
  local runs=${!runs_var:-1}
  local kind=${!build_var:-plain}
  local dir options
  case "$kind" in
    plain) dir=build; options=() ;;
    asan) dir=build-sanitize; options=(-DGX_SANITIZE=ON -DGX_BENCH=OFF) ;;
    tsan) dir=build-tsan; options=(-DGX_TSAN=ON -DGX_BENCH=OFF) ;;
    *) echo "$build_var must be plain, asan or tsan" >&2; return 2 ;;
  esac
  cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  cmake --build "$root/$dir" -j "${GX_JOBS:-$(nproc)}" --target "$target" >/dev/null
  mkdir -p "$root/$dir/test-run"
  cd "$root/$dir/test-run"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GX="$root/$dir"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1}
  local run current
  for (( run = 0; run < runs; ++run )); do
    current=$(( seed + run ))
    if ! env "$seed_var=$current" "$seconds_var=$seconds" \
        "../tests/$target" --gtest_filter="$suite.*" --gtest_brief=1; then
      echo "failing seed: $current ($kind build, $seconds s); replay with:"
      echo "  $seed_var=$current $seconds_var=$seconds $build_var=$kind bash tools/$script"
      return 1
    fi
  done
  echo "storm: seeds $seed to $(( seed + runs - 1 )), $seconds s each, $kind build: no fault found"
}
