#!/usr/bin/env bash
# Installs the Debian packages both trees and the Wine tests need. Skips what is there.
set -euo pipefail

pkgs=(cmake g++ make ninja-build pkg-config
      g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
      wine wine32 wine64 xvfb xauth
      libjpeg62-turbo-dev libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev
      dpkg-dev python3
      libpng-dev libgif-dev imagemagick ffmpeg cups printer-driver-cups-pdf poppler-utils)
      # tests only: libpng and giflib as PNG and GIF oracles, imagemagick as BMP
      # encoder/decoder (and the demo photos' crop), ffmpeg's ffprobe as independent AVI
      # reader, a print spooler with a PDF printer (libcups2:i386 lets the 32-bit Wine reach
      # it) and poppler's reader of its PDFs

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# wine32 is an i386 package; its status query needs the arch suffix.
for p in wine32:i386 libcups2:i386; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

src=/etc/apt/sources.list.d/glimmerant-src.sources
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi
if [ ! -f "$src" ]; then
  # Source entries for the cross-built libjpeg-turbo.
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$src"
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]/wine32:i386/wine32:i386}" fonts-wine >/dev/null
fi
