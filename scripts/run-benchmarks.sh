#!/bin/sh
# Builds Orna with its benchmarks and runs every one of them; each prints its ratios to their limits at the end.
#   scripts/run-benchmarks.sh [--repetitions N] [benchmark filter]
# The filter is Google Benchmark's --benchmark_filter (a regular expression of benchmark names).
#
# The benchmarks that draw run on a virtual display when none is set, with Mesa's software rasteriser on two
# threads (LP_NUM_THREADS=2) and the program, its rasteriser threads and the virtual display pinned to three CPUs
# (ORNA_BENCH_CPUS, taskset's list; the machine's last three by default), so that only ratios count. Each program
# runs in its own folder under build/bench/run, where the engine writes its log.
set -eu
cd "$(dirname "$0")/.."
. scripts/deps.sh

# Peers the benchmarks compare with when they are installed; the build never needs them.
ORNA_BENCH_PEERS="libirrlicht-dev libassimp-dev"

repetitions=5 filter=.
while [ $# -gt 0 ]; do
    case $1 in
        --repetitions) repetitions=$2; shift 2 ;;
        -*) echo "usage: $0 [--repetitions N] [benchmark filter]" >&2; exit 2 ;;
        *) filter=$1; shift ;;
    esac
done

orna_install_packages
if [ "$(id -u)" -eq 0 ]; then
    needed=$ORNA_PACKAGES
    ORNA_PACKAGES=$ORNA_BENCH_PEERS
    orna_install_packages || echo "The peers ($ORNA_BENCH_PEERS) could not be installed; their comparisons are left out."
    ORNA_PACKAGES=$needed
fi
orna_build build -DORNA_SANITIZE=OFF -DORNA_BUILD_BENCHMARKS=ON

cpus=$(nproc)
pinned=${ORNA_BENCH_CPUS:-$((cpus > 3 ? cpus - 3 : 0))-$((cpus - 1))}
root=$(pwd)
while read -r kind benchmark; do
    echo "== $benchmark"
    directory=build/bench/run/$(basename "$benchmark")
    mkdir -p "$directory"
    set -- "$benchmark" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_filter="$filter"
    if [ "$kind" = display ]; then
        (cd "$directory" && LP_NUM_THREADS=2 taskset -c "$pinned" "$root/scripts/with-xvfb.sh" "$@")
    else
        (cd "$directory" && "$@")
    fi
done <build/bench/Benchmarks.txt
