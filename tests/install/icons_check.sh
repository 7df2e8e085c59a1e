#!/usr/bin/env bash
# The committed icons are what make_icon draws, and the scalable one renders to exactly the
# pixels of the 256-pixel one.
#   icons_check.sh MAKE_ICON ICON_DIR
set -euo pipefail
MAKE_ICON=$1
ICONS=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$MAKE_ICON" "$WORK" 2>/dev/null
for file in icon-16.png icon-22.png icon-32.png icon-48.png icon-64.png icon-128.png icon-256.png icon.svg; do
    cmp -s "$WORK/$file" "$ICONS/$file" || { echo "FAIL: assets/icons/$file is stale: run make_icon assets/icons" >&2; exit 1; }
done
rsvg-convert "$ICONS/icon.svg" -o "$WORK/svg.png"
differ=$(compare -metric AE "$WORK/svg.png" "$ICONS/icon-256.png" null: 2>&1 || true)
[[ $differ == 0 ]] || { echo "FAIL: icon.svg and icon-256.png differ in $differ pixels" >&2; exit 1; }
echo "icons match"
