#!/bin/sh
# Builds Orna and runs every test: a plain build, then a build under AddressSanitizer and
# UndefinedBehaviorSanitizer. Tests that draw run on the headless window layer; those that need an X server start
# a virtual display of their own, and are skipped when Xvfb is not installed.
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

# Names the tests that need an X server, which run on a virtual display of their own, when there can be none.
report_skipped()
{
    command -v Xvfb >/dev/null 2>&1 && return 0
    echo "== Skipped in $1, because Xvfb is not installed (Debian package xvfb) and they need an X server for the"
    echo "   keyboard, the window manager or the screen:"
    ctest --test-dir "$1" -N -L x11 | sed -n 's/^ *Test *#[0-9]*: /   /p'
}

run_suite()
{
    directory=$1
    shift
    echo "== Building in $directory"
    orna_build "$directory" "$@"
    echo "== Testing in $directory"
    ctest --test-dir "$directory" --output-on-failure --parallel "$(nproc)" --label-exclude "fuzz-"
    report_skipped "$directory"
}

if [ "$mode" != "--sanitize" ]; then
    run_suite build -DORNA_SANITIZE=OFF -DORNA_BUILD_BENCHMARKS=ON
fi
if [ "$mode" != "--plain" ]; then
    run_suite build-sanitize -DORNA_SANITIZE=ON -DORNA_BUILD_BENCHMARKS=OFF
fi
echo "== All tests passed"
