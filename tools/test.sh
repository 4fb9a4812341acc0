#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build
# and once under AddressSanitizer + UndefinedBehaviorSanitizer; the audio,
# network and threaded font tests also under ThreadSanitizer. After each of the first two, a
# separate project builds and runs an example against the engine, as a user's does.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

# The layer order of layers.txt: a file includes headers of its own layer or
# of layers below it, never of a layer above or of a peer, and a layer's
# library links only the layers it uses. The second script shows the check
# fails on a wrong-direction include and on a wrong-direction link.
python3 tools/check_layers.py
python3 tools/test_check_layers.py

jobs=$(nproc)
# A failed stage does not stop the later ones: every stage runs, each failure
# is named at the end, and the script then fails.
failed=()
stage() {
  local name=$1; shift
  if ! "$@"; then failed+=("$name"); fi
}
# Tests without a limit of their own (tests/test_limits.cmake) get 300 s.
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs" &&
    (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

stage plain run_suite build

# A program of one's own: a separate CMake project adds the engine with
# add_subdirectory, links gx::gx and runs examples/hello_button.cpp on the
# dummy video driver (it builds the engine once more, plain and under the
# sanitizers, whose run-time libraries it must get through gx::gx).
run_consumer() {
  local dir=$1; shift
  cmake -S tests/consumer -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs" &&
    (cd "$dir" && ctest --output-on-failure --timeout 300)
}
stage consumer run_consumer build-consumer

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage sanitize run_suite build-sanitize -DGX_SANITIZE=ON -DGX_BENCH=OFF
stage consumer-sanitize run_consumer build-consumer-sanitize -DGX_SANITIZE=ON
unset ASAN_OPTIONS UBSAN_OPTIONS

# The event-queue kit, the audio bridge and the network layer share state with
# threads of their own, TrueType fonts may be used on several threads at once,
# and errors may be raised on any of them: their tests, and the storm across
# the subsystems, run once more under ThreadSanitizer.
tsan() {
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGX_TSAN=ON -DGX_BENCH=OFF >/dev/null &&
    cmake --build build-tsan -j "$jobs" --target test_base test_platform test_graphics test_widgets &&
    (cd build-tsan && ctest --output-on-failure -j "$jobs" --timeout 300 \
      -R '^(EventQueue|MusicStreamCallback|FinishedCallbacks|AudioBridgeMixer|AudioDisposal|AudioEventLoop|GxnetLayer|GxnetInit|GxnetArguments|BaseSystem|socket_traffic|socket_load|hostile_peer|socket_lifecycle|socket_restart|network_exit|network_storm|TtfFontThreads|cross_storm|ErrorHandlerThreads|TtfFontErrorThreads|error_storm)\.')
}
stage tsan tsan

if ((${#failed[@]})); then
  echo "tools/test.sh: failed stages: ${failed[*]}" >&2
  exit 1
fi
echo "tools/test.sh: every stage passed"
