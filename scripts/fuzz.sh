#!/bin/sh
# Fuzzes the engine's readers for longer than the test run does, in the plain build.
#   scripts/fuzz.sh [--seconds N] [--workers N] [--save] [name pattern]
# Each fuzz target whose name matches the pattern (all by default) runs for N seconds (600) with N workers (3);
# --save then adds what the runs found to the targets' saved corpora (tests/<subsystem>/fuzz/corpus), which the
# default test run replays. A crashing input is kept in build/fuzz/crashes.
set -eu
cd "$(dirname "$0")/.."
. scripts/deps.sh

seconds=600 workers=3 save=no pattern=.
while [ $# -gt 0 ]; do
    case $1 in
        --seconds) seconds=$2; shift 2 ;;
        --workers) workers=$2; shift 2 ;;
        --save) save=yes; shift ;;
        -*) echo "usage: $0 [--seconds N] [--workers N] [--save] [name pattern]" >&2; exit 2 ;;
        *) pattern=$1; shift ;;
    esac
done

orna_install_packages
orna_build build -DORNA_SANITIZE=OFF
ORNA_FUZZ_SECONDS=$seconds ORNA_FUZZ_WORKERS=$workers \
    ctest --test-dir build --label-regex fuzz-long --tests-regex "FuzzLong_.*$pattern" --output-on-failure
if [ "$save" = yes ]; then
    ORNA_FUZZ_SECONDS=$seconds ctest --test-dir build --label-regex fuzz-save --tests-regex "FuzzSave_.*$pattern" --output-on-failure
fi
