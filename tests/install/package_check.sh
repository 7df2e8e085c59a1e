#!/usr/bin/env bash
# Makes the Debian package from the build, as `cpack -G DEB` does, and checks it: `lintian
# --pedantic` reports no error, no warning and no hardening tag; the desktop entry and the metainfo
# that it ships pass desktop-file-validate and `appstreamcli validate --pedantic` without a remark;
# the dependencies hold what the game needs at run time besides its libraries, and the
# recommendations what a Wayland session needs; the programs are in /usr/games, built hardened;
# the documents are in one folder named after the package, the copyright in the machine-readable
# format.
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
PACKAGE=$(dpkg-deb -f "$DEB" Package)

# --- what it declares ----------------------------------------------------------------------------
# has FIELD PACKAGE: the field names the package (alone or as one of alternatives).
has() { grep -Eq "(^|[,|] *)$2( |,|\||$)" <<<"$(dpkg-deb -f "$DEB" "$1")"; }
for needed in fonts-liberation qt6-translations-l10n libpulse0 libqt6widgets6 libchm1 libx11-6; do
    has Depends "$needed" || fail "Depends lacks $needed: $(dpkg-deb -f "$DEB" Depends)"
done
for recommended in pulseaudio pipewire-pulse xwayland qt6-wayland; do
    has Recommends "$recommended" || fail "Recommends lacks $recommended: $(dpkg-deb -f "$DEB" Recommends)"
done
[[ $(dpkg-deb -f "$DEB" Section) == games ]] || fail "the section is not games"

# --- what it holds -------------------------------------------------------------------------------
CONTENTS=$(dpkg-deb -c "$DEB" | sed 's|^.* \./|./|')
for file in ./usr/games/nonogram ./usr/games/jkr ./usr/share/applications/$GAME_ID.desktop \
    ./usr/share/metainfo/$GAME_ID.metainfo.xml ./usr/share/man/man6/nonogram.6.gz \
    ./usr/share/man/man1/jkr.1.gz ./usr/share/doc/$PACKAGE/copyright \
    ./usr/share/doc/$PACKAGE/changelog.gz ./usr/share/doc/$PACKAGE/CREDITS \
    "./usr/share/$GAME_ID/maps/(15 X 20) - 1.jkr"; do
    grep -qxF "$file" <<<"$CONTENTS" || fail "the package lacks $file"
done
if grep -q '^\./usr/bin/' <<<"$CONTENTS"; then fail "a program in /usr/bin of a games package"; fi
DOCS=$(sed -n 's|^\./usr/share/doc/\([^/]*\)/.*|\1|p' <<<"$CONTENTS" | sort -u)
[[ $DOCS == "$PACKAGE" ]] || fail "the documents are not in one folder named $PACKAGE: $DOCS"
dpkg-deb -x "$DEB" "$WORK/tree"
[[ $(head -1 "$WORK/tree/usr/share/doc/$PACKAGE/copyright") == \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "the copyright is not in the machine-readable format"
# The copyright file holds the text of the SIL Open Font License, which Debian keeps no copy of.
for text in "License: OFL-1.1" "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007" \
    "OTHER DEALINGS IN THE FONT SOFTWARE." "Copyright 2012-2018 Dave Gandy" \
    "Copyright 2014-2020 Material Design Authors"; do
    grep -qF "$text" "$WORK/tree/usr/share/doc/$PACKAGE/copyright" || fail "the copyright file lacks \"$text\""
done

# --- the programs: hardened ----------------------------------------------------------------------
# (Each listing is read whole before it is searched: grep -q would stop the lister early.)
for program in nonogram jkr; do
    elf="$WORK/tree/usr/games/$program"
    header=$(readelf -h "$elf")
    dynamic=$(readelf -d "$elf")
    segments=$(readelf -l "$elf")
    symbols=$(nm -D "$elf")
    grep -q 'Type: *DYN' <<<"$header" || fail "$program is not position-independent"
    grep -Eq 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "$program is not bound at start"
    grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protector"
done

# --- the checkers ----------------------------------------------------------------------------------
lintian --pedantic --display-info --tag-display-limit 0 "$DEB" >"$WORK/lintian" 2>&1 || true
sed -i '/running with root privileges/d' "$WORK/lintian"
cat "$WORK/lintian"
if grep -Eq '^[EW]: ' "$WORK/lintian"; then fail "lintian reports errors or warnings"; fi
if grep -q 'hardening' "$WORK/lintian"; then fail "lintian reports a hardening tag"; fi
desktop-file-validate "$WORK/tree/usr/share/applications/$GAME_ID.desktop" >"$WORK/desktop" 2>&1 ||
    { cat "$WORK/desktop"; fail "the desktop entry does not validate"; }
[[ ! -s $WORK/desktop ]] || { cat "$WORK/desktop"; fail "desktop-file-validate has remarks"; }
appstreamcli validate --pedantic --no-net "$WORK/tree/usr/share/metainfo/$GAME_ID.metainfo.xml" \
    >"$WORK/appstream" 2>&1 || { cat "$WORK/appstream"; fail "the metainfo does not validate"; }
grep -Eq '^[EWIP]: ' "$WORK/appstream" && { cat "$WORK/appstream"; fail "appstreamcli has remarks"; }
echo "package check passed: $(basename "$DEB")"
