#!/usr/bin/env bash
# Reads every NAME.avi (or animated NAME.gif) that the Windows tests left in the folder back
# with ffprobe, which decodes each frame (-count_frames), and compares what it finds with
# NAME.expect beside it. A GIF has no frame rate of its own: only its delays.
# A missing ffprobe fails: these files are checked nowhere else.
set -uo pipefail
dir=${1:?usage: CheckAVIFiles.sh FOLDER}
if ! command -v ffprobe >/dev/null; then
  echo "ffprobe not found (Debian package ffmpeg): the AVI files cannot be checked" >&2
  exit 1
fi
shopt -s nullglob
expects=("$dir"/*.expect)
if [ ${#expects[@]} -eq 0 ]; then
  echo "no AVI files to check in $dir (did the Windows tests run?)" >&2
  exit 1
fi
status=0
for expect in "${expects[@]}"; do
  avi=${expect%.expect}.avi
  entries=codec_name,codec_type,width,height,r_frame_rate,nb_read_frames
  if [ ! -e "$avi" ] && [ -e "${expect%.expect}.gif" ]; then
    avi=${expect%.expect}.gif
    entries=codec_name,codec_type,width,height,nb_read_frames
  fi
  # Decoding errors go to the same output, so they fail the comparison too.
  found=$(ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=$entries \
    -of default=noprint_wrappers=1 "$avi" 2>&1)
  if diff <(sort "$expect") <(sort <<<"$found"); then
    echo "ok: $avi"
  else
    echo "FAILED: $avi (< expected, > found)"
    status=1
  fi
done
exit $status
