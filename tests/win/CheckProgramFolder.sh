#!/usr/bin/env bash
# The program's folder in the build tree holds only what ships among the files that the
# program or its user would take up: programs (the program, the uninstaller, and the test
# program that CTest starts), language files of resources/lang, and no libraries (the
# program loads every *.dll there as an image plug-in). Test fixtures belong in
# testfixtures/.
set -uo pipefail
dir=${1:?usage: CheckProgramFolder.sh BUILD_DIR LANG_DIR}
langs=${2:?usage: CheckProgramFolder.sh BUILD_DIR LANG_DIR}
shopt -s nullglob nocaseglob
declare -A ships=([Glimmerant.exe]=1 [Uninstall.exe]=1 [glim_tests.exe]=1)
for lng in "$langs"/*.lng; do
  name=$(basename "$lng" .lng)
  ships[$name.lrs]=1
done
status=0
for f in "$dir"/*.exe "$dir"/*.dll "$dir"/*.lrs; do
  name=$(basename "$f")
  if [ -z "${ships[$name]:-}" ]; then
    echo "$f does not ship and must not lie beside the program (left by an older build? delete it)" >&2
    status=1
  fi
done
[ -f "$dir/Glimmerant.exe" ] || { echo "$dir/Glimmerant.exe is missing" >&2; status=1; }
exit $status
