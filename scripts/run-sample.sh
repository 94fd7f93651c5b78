#!/bin/sh
# Builds Orna and runs a sample program in its working directory (build/samples/<Sample>), where its media is.
#   scripts/run-sample.sh [CubeDemo|TextureDemo|ModelDemo|ShaderDemo]
# On a display the sample opens its window and asks for its configuration in this terminal. Without a display it
# runs on the headless window layer for a few seconds, saves a screenshot as a PNG picture and is ended.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/deps.sh

sample=${1:-CubeDemo}
case $sample in
    CubeDemo) title="ORNA Sample: RotateCube" ;;
    TextureDemo) title="ORNA Sample: TextureMapping" ;;
    ModelDemo) title="ORNA Sample: ModelLoader" ;;
    ShaderDemo) title="ORNA Sample: CgShaders" ;;
    *) echo "usage: $0 [CubeDemo|TextureDemo|ModelDemo|ShaderDemo]" >&2; exit 2 ;;
esac

orna_install_packages
orna_build build

if [ ! -x "build/bin/$sample" ]; then
    echo "Orna is built (build/), but the sample program $sample is not there yet."
    exit 0
fi
cd "build/samples/$sample"
if [ -n "${DISPLAY:-}" ]; then
    exec "$root/build/bin/$sample"
fi

picture="$root/build/samples/$sample/$sample.png"
status=0
"$root/build/bin/OrnaSampleDriver" run "$root/build/bin/$sample" "$title" 3 "$picture" || status=$?
if [ "$status" -ne 0 ]; then
    echo "$sample could not be photographed; its log is build/samples/$sample/orna.log" >&2
    exit "$status"
fi
echo "There is no display here: $sample ran on the headless window layer, and its screenshot is $picture"
