#!/usr/bin/env bash
# Puts the demo project's two photos next to samples/Demo.glm. They come from Debian's
# python3-skimage package (public domain and CC0, see samples/README.md); the portrait is
# cropped to the face and scaled to the cat photo's size, so the two faces line up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/samples"
[ -f "$out/astronaut.png" ] && [ -f "$out/chelsea.png" ] && exit 0

cache="${XDG_CACHE_HOME:-$HOME/.cache}/glimmerant/skimage"
mkdir -p "$cache"
data="$cache/x/usr/lib/python3/dist-packages/skimage/data"
if [ ! -f "$data/astronaut.png" ] || [ ! -f "$data/chelsea.png" ]; then
  (cd "$cache" && rm -f python3-skimage_*.deb && apt-get download python3-skimage >/dev/null 2>&1) || {
    apt-get update -q >/dev/null
    (cd "$cache" && apt-get download python3-skimage >/dev/null 2>&1)
  }
  rm -rf "$cache/x"
  dpkg -x "$cache"/python3-skimage_*.deb "$cache/x"
fi
convert "$data/astronaut.png" -crop 240x160+110+20 +repage -resize '451x300!' -strip "$out/astronaut.png"
cp "$data/chelsea.png" "$out/chelsea.png"
