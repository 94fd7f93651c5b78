#!/bin/sh
# Builds Orna with its benchmarks and runs every one of them; each prints its ratios to their limits at the end.
#   scripts/run-benchmarks.sh [--repetitions N] [benchmark filter]
# The filter is Google Benchmark's --benchmark_filter (a regular expression of benchmark names).
set -eu
cd "$(dirname "$0")/.."
. scripts/deps.sh

repetitions=5 filter=.
while [ $# -gt 0 ]; do
    case $1 in
        --repetitions) repetitions=$2; shift 2 ;;
        -*) echo "usage: $0 [--repetitions N] [benchmark filter]" >&2; exit 2 ;;
        *) filter=$1; shift ;;
    esac
done

orna_install_packages
orna_build build -DORNA_SANITIZE=OFF -DORNA_BUILD_BENCHMARKS=ON
while read -r benchmark; do
    echo "== $benchmark"
    # shellcheck disable=SC2086
    $benchmark --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_filter="$filter"
done <build/bench/Benchmarks.txt
