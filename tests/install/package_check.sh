#!/usr/bin/env bash
# Makes the Debian package from the build, as `cpack -G DEB` does, and checks it: lintian finds no
# error, the dependencies hold what the game needs at run time besides its libraries, and the
# package holds the game, its desktop entry and its documents where Debian looks for them.
#
#   package_check.sh BUILD_DIR GAME_ID
set -euo pipefail

BUILD_DIR=$1
GAME_ID=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
DEB=$(ls "$WORK"/*.deb)
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for needed in fonts-liberation qt6-translations-l10n libpulse0 libqt6widgets6 libchm1 libx11-6; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$DEPENDS" || fail "Depends lacks $needed: $DEPENDS"
done
CONTENTS=$(dpkg-deb -c "$DEB" | sed 's|^.* \./|./|')
for file in ./usr/games/nonogram ./usr/bin/jkr ./usr/share/applications/$GAME_ID.desktop \
    ./usr/share/doc/nonogram/copyright ./usr/share/doc/nonogram/changelog.gz \
    "./usr/share/$GAME_ID/maps/(15 X 20) - 1.jkr"; do
    grep -qxF "$file" <<<"$CONTENTS" || fail "the package lacks $file"
done
# The copyright file holds the text of the SIL Open Font License, which Debian keeps no copy of.
COPYRIGHT=$(dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/nonogram/copyright)
for text in "License: OFL-1.1" "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007" \
    "OTHER DEALINGS IN THE FONT SOFTWARE." "Copyright 2012-2018 Dave Gandy" \
    "Copyright 2014-2020 Material Design Authors"; do
    grep -qF "$text" <<<"$COPYRIGHT" || fail "the copyright file lacks \"$text\""
done
# Tags kept: package-section-games-but-has-usr-bin (jkr is a tool for the shell, in /usr/bin).
lintian --fail-on error --tag-display-limit 0 "$DEB" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error --tag-display-limit 0 "$DEB" >/dev/null 2>&1 || fail "lintian reports errors"
echo "package check passed: $(basename "$DEB")"
