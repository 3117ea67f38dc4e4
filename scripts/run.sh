#!/usr/bin/env bash
# Installs what is missing, builds the Windows tree and starts Glimmerant under Wine on the
# demo project.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh win32
bash scripts/fetch-samples.sh
exe=build/win32/Glimmerant.exe
if [ ! -f "$exe" ]; then
  echo "Glimmerant.exe is not part of the build yet." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "Glimmerant needs an X display: set DISPLAY (for example run it under xvfb-run)." >&2
  exit 1
fi
. scripts/wine-env.sh
glim_wine_env build/win32
# The project's Windows name, so its bare image names are found beside it.
exec wine "$exe" "Z:${root//\//\\}\\samples\\Demo.glm"
