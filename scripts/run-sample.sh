#!/bin/sh
# Builds Orna and runs a sample program.
#   scripts/run-sample.sh [CubeDemo|TextureDemo|ModelDemo|ShaderDemo]
set -eu
cd "$(dirname "$0")/.."
. scripts/deps.sh

sample=${1:-CubeDemo}
orna_install_packages
orna_build build

if [ ! -x "build/bin/$sample" ]; then
    echo "Orna is built (build/), but there is no sample program yet: $sample does not exist."
    exit 0
fi
