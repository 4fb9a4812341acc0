#!/usr/bin/env bash
# Runs the cross-subsystem storm (the cross_storm tests of
# test_widgets) for longer than CI does, seed after seed, and prints the
# seed of the first failing run so that it replays. Each seed runs the storm
# in this process, then once per end order in child processes side by side
# (the video or the kit stopped first, return, exit(), an exception, a
# signal), each child's storm for the same seconds, ending with large queues
# waiting for slow peers that also send.
#   GX_CROSS_STORM_SEED     first seed (default: a random one)
#   GX_CROSS_STORM_SECONDS  seconds per seed (default 10)
#   GX_CROSS_STORM_RUNS     how many seeds, one after the other (default 1)
#   GX_CROSS_STORM_BUILD    plain, asan or tsan (default plain)
#   GX_CROSS_STORM_NO_RESTART  set: the network layer is never restarted
#                              (to look past a restart fault)
# e.g. GX_CROSS_STORM_SEED=7 GX_CROSS_STORM_SECONDS=60 GX_CROSS_STORM_BUILD=tsan bash tools/cross_storm.sh
set -euo pipefail
source "$(dirname "$0")/storm_runner.sh"
run_storm GX_CROSS_STORM test_widgets cross_storm cross_storm.sh
