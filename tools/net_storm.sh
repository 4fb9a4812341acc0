#!/usr/bin/env bash
# Runs the network layer's operation storm (the network_storm test of
# test_platform) for longer than CI does, seed after seed, and prints the
# seed of the first failing run so that it replays.
#   GX_NET_STORM_SEED     first seed (default: a random one)
#   GX_NET_STORM_SECONDS  seconds per seed (default 10)
#   GX_NET_STORM_RUNS     how many seeds, one after the other (default 1)
#   GX_NET_STORM_BUILD    plain, asan or tsan (default plain)
# e.g. GX_NET_STORM_SEED=7 GX_NET_STORM_SECONDS=60 GX_NET_STORM_BUILD=tsan bash tools/net_storm.sh
set -euo pipefail
source "$(dirname "$0")/storm_runner.sh"
run_storm GX_NET_STORM test_platform network_storm net_storm.sh
