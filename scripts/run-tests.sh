#!/bin/sh
# Builds Orna and runs every test: a plain build, then a build under AddressSanitizer and
# UndefinedBehaviorSanitizer. Tests that need a window start their own virtual display when none is set.
#   scripts/run-tests.sh             both builds
#   scripts/run-tests.sh --plain     the plain build only
#   scripts/run-tests.sh --sanitize  the sanitizer build only
set -eu
cd "$(dirname "$0")/.."
. scripts/deps.sh

mode=${1:-all}
case $mode in
    all|--plain|--sanitize) ;;
    *) echo "usage: $0 [--plain|--sanitize]" >&2; exit 2 ;;
esac

orna_install_packages

echo "== Checking the formatting"
scripts/check-format.sh

run_suite()
{
    directory=$1
    shift
    echo "== Building in $directory"
    orna_build "$directory" "$@"
    echo "== Testing in $directory"
    ctest --test-dir "$directory" --output-on-failure --parallel "$(nproc)" --label-exclude "fuzz-"
}

if [ "$mode" != "--sanitize" ]; then
    run_suite build -DORNA_SANITIZE=OFF -DORNA_BUILD_BENCHMARKS=ON
fi
if [ "$mode" != "--plain" ]; then
    run_suite build-sanitize -DORNA_SANITIZE=ON -DORNA_BUILD_BENCHMARKS=OFF
fi
echo "== All tests passed"
