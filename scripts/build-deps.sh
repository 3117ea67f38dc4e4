#!/usr/bin/env bash
# Cross-builds the Windows tree's static libjpeg-turbo from Debian's source package into a
# cache folder that later runs reuse. Prints the install prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GLIM_CACHE:-$HOME/.cache/glimmerant}
prefix="$cache/jpeg-win32"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
# One builder at a time: parallel builds would share the work folder.
exec 9>"$cache/.jpeg.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
work="$cache/jpeg-src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
(
  cd "$work"
  apt-get source -q libjpeg-turbo >/dev/null 2>&1 || apt-get source libjpeg-turbo >&2
  src=$(find . -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  simd=0
  command -v nasm >/dev/null && simd=1
  cmake -S "$src" -B build -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="-msse2 -mfpmath=sse" \
    -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 -DWITH_SIMD=$simd \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" >/dev/null
  cmake --build build -j"$(nproc)" >/dev/null
  cmake --install build >/dev/null
) >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
