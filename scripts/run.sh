#!/usr/bin/env bash
# Installs what is missing, builds the Windows tree and starts Glimmerant under Wine on the
# demo project.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh win32
exe=build/win32/Glimmerant.exe
if [ ! -f "$exe" ]; then
  echo "Glimmerant.exe is not part of the build yet." >&2
  exit 1
fi
. scripts/wine-env.sh
glim_wine_env build/win32
exec wine "$exe" "$root/samples/Demo.glm"
