#!/usr/bin/env bash
# A maintainer's aid, not part of the build: draws a puzzle picture from an SVG drawing.
#
#   tools/puzzles/from_clipart.sh SVG WIDTH HEIGHT [shape|ink] [COVERAGE] > picture.txt
#
# Renders the drawing with rsvg-convert (librsvg2-bin), thresholds it to WIDTH x HEIGHT cells
# with threshold_image, and repairs it with "jkr repair" until it has one solution; the flips
# go to standard error. Look at the result (contact_sheet) and touch it up by hand before it
# joins assets/puzzles/. Needs a build in build/default (or BUILD=...).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$top/build/default}
[ $# -ge 3 ] || { echo "usage: $0 SVG WIDTH HEIGHT [shape|ink] [COVERAGE]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert -w 1000 -o "$work/drawing.png" "$1" 2>/dev/null ||
  rsvg-convert -o "$work/drawing.png" "$1"
"$build/tools/generators/threshold_image" "$work/drawing.png" "$2" "$3" "${4:-shape}" "${5:-50}" >"$work/raw.txt"
"$build/tools/jkr" repair --limit 10 "$work/raw.txt"
