#!/usr/bin/env bash
# Configuring again removes from the program folder's maps/ only the maps that an earlier
# configure made from pictures since removed; a puzzle the player put there stays.
#   maps_kept_check.sh SOURCE_DIR
set -euo pipefail
SOURCE_DIR=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
configure() {
    (cd "$SOURCE_DIR" && cmake --preset game -B "$WORK/build" >"$WORK/configure.log" 2>&1) ||
        { cat "$WORK/configure.log" >&2; fail "configure failed"; }
}
configure
MAPS=$WORK/build/game/maps
LIST=$WORK/build/assets/made-maps.txt
[[ -s $LIST ]] || fail "the build keeps no list of the maps it makes"
grep -qF "$MAPS/(15 X 20) - 1.jkr" "$LIST" || fail "the list lacks the default puzzle"
echo "player" >"$MAPS/(5 X 5) - 9999.jkr"
echo "generated" >"$MAPS/mine.jkr"
echo "made" >"$MAPS/(5 X 5) - 9998.jkr"
echo "$MAPS/(5 X 5) - 9998.jkr" >>"$LIST"  # as if a picture 9998 had been removed since
GRADE="$MAPS/1 лёгкие"                      # and 9997 moved out of a grade folder
echo "made" >"$GRADE/(5 X 5) - 9997.jkr"
echo "$GRADE/(5 X 5) - 9997.jkr" >>"$LIST"
configure
[[ -f "$MAPS/(5 X 5) - 9999.jkr" && -f $MAPS/mine.jkr ]] || fail "configuring removed a file it did not make"
[[ ! -e "$MAPS/(5 X 5) - 9998.jkr" ]] || fail "a map made from a removed picture was kept"
[[ ! -e "$GRADE/(5 X 5) - 9997.jkr" ]] || fail "a map made from a moved picture was kept in its grade folder"
if grep -qF "9998" "$LIST"; then fail "the list still names the removed map"; fi
echo "maps kept"
