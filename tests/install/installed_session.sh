#!/usr/bin/env bash
# Installs the game into a fresh prefix (DESTDIR), makes the tree read-only and plays it as a
# player would: an ordinary user with a fresh home, started from "/", on its own Xvfb server.
# F2 opens the default puzzle from the dialog's start folder, a click fills a cell, F4 saves under
# a new name, F3 loads it back. Then the sounds must have been found, and the only new files must
# be in the player's folder.
#
#   installed_session.sh BUILD_DIR GAME_ID JKR
set -euo pipefail

BUILD_DIR=$1
GAME_ID=$2
JKR=$3
WORK=$(mktemp -d)
chmod 755 "$WORK"
XVFB_PID=""
GAME_PID=""

cleanup() {
    [[ -n $GAME_PID ]] && kill "$GAME_PID" 2>/dev/null || true
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    chmod -R u+w "$WORK" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f $WORK/log ]] && sed 's/^/game: /' "$WORK/log" >&2
    exit 1
}
. "$(dirname "$0")/../support/x_session.sh"

# --- the installed tree, read-only -----------------------------------------------------------
ROOT=$WORK/root
DESTDIR=$ROOT cmake --install "$BUILD_DIR" --prefix /usr >"$WORK/install.log" || fail "cmake --install failed"
GAME=$ROOT/usr/games/nonogram
DATA=$ROOT/usr/share/$GAME_ID
[[ -x $GAME ]] || fail "no program at usr/games/nonogram"
for file in games/jkr share/applications/$GAME_ID.desktop share/metainfo/$GAME_ID.metainfo.xml \
    share/man/man6/nonogram.6.gz share/man/man1/jkr.1.gz share/icons/hicolor/scalable/apps/$GAME_ID.svg \
    share/doc/nonogram/copyright share/doc/nonogram/CREDITS share/$GAME_ID/help/help.chm \
    share/$GAME_ID/sounds/button.wav; do
    [[ -f $ROOT/usr/$file ]] || fail "not installed: usr/$file"
done
for size in 16 22 32 48 64 128 256; do
    [[ $(identify -format '%wx%h' "$ROOT/usr/share/icons/hicolor/${size}x$size/apps/$GAME_ID.png") == "${size}x$size" ]] ||
        fail "icon $size is not $size pixels square"
done
# The credits: the Apache License for the pictures made from Material Icons and the SIL Open Font
# License for those made from Font Awesome, each text under its font's copyright line, each such
# picture listed, the fonts' licences, the test puzzles' attribution.
CREDITS=$ROOT/usr/share/doc/nonogram/CREDITS
for text in "Apache License" "Version 2.0, January 2004" "Copyright 2014-2020 Material Design Authors" \
    "SIL Open Font License" "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007" \
    "Copyright 2012-2018 Dave Gandy" "OTHER DEALINGS IN THE FONT SOFTWARE." \
    "Liberation" "CC-BY-3.0" "Jan Wolter"; do
    grep -qF "$text" "$CREDITS" || fail "the credits do not name \"$text\""
done
[[ $(grep -c 'MI U+' "$CREDITS") -ge 2 ]] || fail "the credits list no picture made from Material Icons"
DEFAULT_NAME="(15 X 20) - 1.jkr"
[[ -f $DATA/maps/$DEFAULT_NAME ]] || fail "the default puzzle is not installed"
[[ $("$GAME" --version) == "nonogram "* ]] || fail "--version"
[[ $("$GAME" --help) == Usage:* ]] || fail "--help"
chmod -R a-w "$ROOT"

# --- the player: unprivileged (when run as root), a fresh home ---------------------------------
PLAYER_HOME=$WORK/home
RUNTIME=$WORK/runtime
mkdir -p "$PLAYER_HOME" "$RUNTIME"
chmod 700 "$RUNTIME"
as_player=()
if [[ $(id -u) == 0 ]]; then
    chown 65534:65534 "$PLAYER_HOME" "$RUNTIME"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
PLAYER_FOLDER=$PLAYER_HOME/.local/share/$GAME_ID
touch "$WORK/before"
sleep 1
find "$ROOT" "$PLAYER_HOME" -printf '%p %s %T@\n' | sort >"$WORK/tree-before"

start_xvfb

# setpriv and env exec the game in turn, so $! is the game's own pid.
(cd / && exec "${as_player[@]}" env -i DISPLAY="$DISPLAY" HOME="$PLAYER_HOME" XDG_RUNTIME_DIR="$RUNTIME" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 "$GAME" >"$WORK/log" 2>&1) &
GAME_PID=$!

wait_until 20 main_window || fail "the main window did not appear"
MAIN=$(main_window)
# The desktop entry's StartupWMClass names the window's class.
WM_CLASS=$(sed -n 's/^StartupWMClass=//p' "$ROOT/usr/share/applications/$GAME_ID.desktop")
xdotool search --class "^$WM_CLASS\$" | grep -qx "$MAIN" || fail "the window's class is not \"$WM_CLASS\""
[[ -d $PLAYER_FOLDER/maps && -d $PLAYER_FOLDER/saves ]] || fail "no player's folder at $PLAYER_FOLDER"

press_key() {
    xdotool mousemove 20 20
    xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
    xdotool key "$1"
}

# Where cells are: the clue frame is centred in the play area (1024 - 190 wide), halves to even.
INFO=$("$JKR" show "$DATA/maps/$DEFAULT_NAME")
value() { awk -v key="$1" '$1 == key {print $2}' <<<"$INFO"; }
GW=$(value GridWidth) GH=$(value GridHeight) TD=$(value TopDepth) LD=$(value LeftDepth)
GRID_LEFT=$(($(half_even $((1024 - 15 * (LD + GW) - 39))) - 95 + 19 + 15 * LD))
GRID_TOP=$(($(half_even $((768 - 15 * (TD + GH) - 39))) + 19 + 15 * TD))
cell_colour() {
    import -window root png:- | convert - -format "%[hex:p{$(cell_x "$1"),$(cell_y "$2")}]" info: | cut -c1-6
}
cell_is() { [[ $(cell_colour "$1" "$2") == "$3" ]]; }
cell_is_not() { [[ $(cell_colour "$1" "$2") != "$3" ]]; }
click_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" click 1; }

# --- F2: the default puzzle, typed into the dialog, which starts in the player's maps/ ----------
press_key F2
answer_dialog "$DEFAULT_NAME"
wait_until 20 cell_is_not 1 1 000000 || fail "the default puzzle did not open"
EMPTY=$(cell_colour 1 1)

# --- a click fills a cell, F4 saves it under a new name -----------------------------------------
click_cell 1 1
wait_until 10 cell_is_not 1 1 "$EMPTY" || fail "the click did not fill the cell"
FILLED=$(cell_colour 1 1)
press_key F4
answer_dialog "installed.sav"
SAVE=$PLAYER_FOLDER/saves/installed.sav
wait_until 10 test -s "$SAVE" || fail "nothing was saved in the player's saves/"
[[ $("$JKR" show "$SAVE" | sed -n '/^Cells$/{n;p}') == "#.............." ]] || fail "the saved cells"

# --- a change, then F3 loads the save back ------------------------------------------------------
click_cell 1 1
wait_until 10 cell_is 1 1 "$EMPTY" || fail "the second click did not empty the cell"
press_key F3
answer_dialog "installed.sav"
wait_until 20 cell_is 1 1 "$FILLED" || fail "loading the save did not bring the filled cell back"

# --- quit: Escape, then Yes ---------------------------------------------------------------------
press_key Escape
wait_until 10 other_window || fail "no exit window"
sleep 0.3
xdotool mousemove $(((1024 - 420) / 2 + 40 + 75)) $(((768 - 160) / 2 + 92 + 20)) click 1
wait_until 10 bash -c "! kill -0 $GAME_PID" || fail "Yes did not end the program"
wait "$GAME_PID" || fail "the program ended with an error"
GAME_PID=""

# --- the sounds were found, and nothing was written outside the player's folder ----------------
if grep -qi 'decod\|QSoundEffect' "$WORK/log"; then fail "a sound was not found or not decoded"; fi
[[ -e $PLAYER_FOLDER/sounds/button.wav ]] || fail "the player's folder does not reach the sounds"
[[ ! -e $PLAYER_FOLDER/1.lll && ! -e /1.lll && ! -e $PLAYER_HOME/1.lll ]] || fail "the work file was left behind"
find "$ROOT" "$PLAYER_HOME" -printf '%p %s %T@\n' | sort >"$WORK/tree-after"
# Qt's own settings file (the file dialogs' history) aside, every new or changed entry is in the
# player's folder or one of the folders leading to it.
changed=$(comm -13 "$WORK/tree-before" "$WORK/tree-after" | cut -d' ' -f1 | grep -v "^$PLAYER_FOLDER\(/\|\$\)" |
    grep -v -x -e "$PLAYER_HOME" -e "$PLAYER_HOME/.local" -e "$PLAYER_HOME/.local/share" \
        -e "$PLAYER_HOME/.config" -e "$PLAYER_HOME/.config/QtProject.conf" || true)
[[ -z $changed ]] || fail "files written outside the player's folder: $changed"
echo "installed session passed"
