#!/usr/bin/env bash
# CMake's cross-compiling emulator: runs a Windows program under Wine in its tree's prefix.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/wine-env.sh"
exe=$(readlink -f "$1")
shift
# The build tree is the nearest folder above the program that holds CMakeCache.txt.
build=$(dirname "$exe")
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
[ -f "$build/CMakeCache.txt" ] || build=${GLIM_WIN_BUILD:?no build tree for $exe}
glim_wine_env "$build"
exec wine "$exe" "$@"
