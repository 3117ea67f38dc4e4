#!/usr/bin/env bash
# Builds the host tree and runs the benchmarks. Each prints its figure beside a reference
# measured in the same run (zlib, libpng, OpenCV, or a plain implementation) and their
# ratio. Arguments go to Google Benchmark, for example --benchmark_filter=Inflate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
# OpenCV is the reference of the image benchmarks only.
if ! dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q 'install ok installed'; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 \
    libopencv-dev >/dev/null
fi
bash scripts/build.sh host
exec build/host/glim_bench "$@"
