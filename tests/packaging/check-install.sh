#!/bin/sh
# Installs the build into a scratch prefix, then builds and runs a small application against the installed
# engine: with the compiler and -lOrnaEngine alone, through pkg-config, and through find_package(OrnaEngine). Each
# application runs in the scratch folder, where it writes the engine's log.
set -eu
build=$1 source=$2 work=$3 cmake=$4 cxx=$5
prefix=$work/prefix

rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
cd "$work"

"$cxx" -std=c++17 "$source/app/main.cpp" -I"$prefix/include" -L"$prefix/lib" -lOrnaEngine \
    -Wl,-rpath,"$prefix/lib" -o "$work/plain-app"
"$work/plain-app"

flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs OrnaEngine)
# shellcheck disable=SC2086
"$cxx" -std=c++17 "$source/app/main.cpp" $flags -Wl,-rpath,"$prefix/lib" -o "$work/pkgconfig-app"
"$work/pkgconfig-app"

"$cmake" -S "$source/app" -B "$work/cmake-app" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
"$cmake" --build "$work/cmake-app" >/dev/null
"$work/cmake-app/OrnaApp"
