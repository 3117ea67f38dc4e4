#!/usr/bin/env bash
# Builds the host tree and runs the benchmarks. Each prints its figure beside a reference
# measured in the same run (zlib, or a plain implementation) and their ratio. Arguments go
# to Google Benchmark, for example --benchmark_filter=Inflate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh host
exec build/host/glim_bench "$@"
