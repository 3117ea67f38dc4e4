#!/usr/bin/env bash
# The one test command: installs what is missing, builds every tree and runs the host
# tests, the sanitizer tests and the Windows tests under Wine and Xvfb.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh || exit 1
bash scripts/build.sh host asan win32 || exit 1

status=0
run_ctest() {
  echo "== $1 tests"
  ctest --test-dir "build/$1" --output-on-failure || status=1
}

run_ctest host
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest asan

# Windows tests: one prefix for the tree, one X server and one Wine server for the run.
. scripts/wine-env.sh
glim_wine_env build/win32
xdisplay=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xdisplay" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$xdisplay" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$xdisplay")"
rm -f "$xdisplay"
wineserver -p
# Start Wine's service processes now, detached from the output that ctest waits on.
wine wineboot -u </dev/null >/dev/null 2>&1
# The print tests' PDF printer, in a spooler of the tree's own that Wine reaches through
# CUPS_SERVER.
spool_env=$(bash scripts/print-spooler.sh start build/win32/print-spool) || status=1
[ -n "${spool_env:-}" ] && export "$spool_env"
run_ctest win32
wineserver -k || true
bash scripts/print-spooler.sh stop build/win32/print-spool || true
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null

exit $status
