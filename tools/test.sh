#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build
# and once under AddressSanitizer + UndefinedBehaviorSanitizer; the audio,
# network and threaded font tests also under ThreadSanitizer. Between the first two, a separate
# project builds and runs an example against the engine, as a user's does.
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
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

run_suite build

# A program of one's own: a separate CMake project adds the engine with
# add_subdirectory, links gx::gx and runs examples/hello_button.cpp on the
# dummy video driver (it builds the engine once more; the plain build only).
cmake -S tests/consumer -B build-consumer -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-consumer -j "$jobs"
(cd build-consumer && ctest --output-on-failure --timeout 300)

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-sanitize -DGX_SANITIZE=ON -DGX_BENCH=OFF

# The event-queue kit, the audio bridge and the network layer share state with
# threads of their own, and TrueType fonts may be used on several threads at
# once: their tests, and the storm across the subsystems, run once more under
# ThreadSanitizer.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGX_TSAN=ON -DGX_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target test_base test_platform test_graphics test_widgets
(cd build-tsan && ctest --output-on-failure -j "$jobs" --timeout 300 \
  -R '^(EventQueue|MusicStreamCallback|FinishedCallbacks|AudioBridgeMixer|AudioDisposal|AudioEventLoop|GxnetLayer|socket_traffic|socket_load|hostile_peer|socket_lifecycle|socket_restart|network_exit|network_storm|TtfFontThreads|cross_storm|ErrorHandlerThreads|TtfFontErrorThreads|error_storm)\.')
