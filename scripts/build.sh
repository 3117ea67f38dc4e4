#!/usr/bin/env bash
# Configures and builds the trees: host (native), asan (native with sanitizers) and
# win32 (MinGW-w64 cross). Usage: scripts/build.sh [host|asan|win32 ...]   (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(host asan win32)
jobs=$(nproc)

for tree in "${trees[@]}"; do
  dir="$root/build/$tree"
  args=(-G Ninja -S "$root" -B "$dir")
  case $tree in
    host) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan) args+=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g" -DGLIM_SANITIZE=ON) ;;
    win32)
      jpeg=$("$root/scripts/build-deps.sh")
      args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DGLIM_JPEG_ROOT="$jpeg") ;;
    *) echo "unknown tree: $tree" >&2; exit 2 ;;
  esac
  cmake "${args[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs"
done
