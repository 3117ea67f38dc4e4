#!/usr/bin/env bash
# Fuzzes one target of fuzz/ with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, in the tree build/fuzz).
#
#   scripts/fuzz.sh NAME [seconds] [libFuzzer options ...]
#
# NAME is a file fuzz/NAME.cpp (without arguments the script lists them); seconds default to
# 60. FUZZ_JOBS=N runs N fuzzing processes in libFuzzer's fork mode (default 1). The seeds
# in fuzz/corpus/NAME/ start a working corpus in build/fuzz/corpus/NAME/, which grows from
# run to run; inputs that fail land in build/fuzz/artifacts/NAME/. Options after the
# seconds go to libFuzzer as they are: for example, while image sizes declared beyond their
# data are allocated, FUZZ_JOBS=5 with -malloc_limit_mb=64 -ignore_ooms=1 -ignore_crashes=1
# records those inputs and fuzzes on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh NAME [seconds] [libFuzzer options ...]; targets:" >&2
  for f in fuzz/*.cpp; do basename "$f" .cpp; done >&2
  exit 2
fi
name=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
[ -f "fuzz/$name.cpp" ] || { echo "no target fuzz/$name.cpp" >&2; exit 2; }
jobs=${FUZZ_JOBS:-1}

# clang with libFuzzer and the sanitizer run-times; the normal trees' packages for the rest.
bash scripts/install-deps.sh
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/t.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/t.cpp" -o "$probe/t" 2>/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends \
    clang libclang-rt-14-dev >/dev/null
fi
rm -rf "$probe"

build=build/fuzz
cmake -G Ninja -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIM_FUZZ=ON -DGLIM_BENCH=OFF >/dev/null
cmake --build "$build" --target "fuzz_$name" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))"

corpus=$build/corpus/$name
artifacts=$build/artifacts/$name
mkdir -p "$corpus" "$artifacts"
args=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/")
[ "$jobs" -gt 1 ] && args+=(-fork="$jobs")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The working corpus first: new inputs go there, the committed seeds stay as they are.
exec "$build/fuzz_$name" "${args[@]}" "$@" "$corpus" "fuzz/corpus/$name"
