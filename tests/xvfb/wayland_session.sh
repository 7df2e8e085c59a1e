#!/usr/bin/env bash
# Plays the game in a Wayland session, as a person would: weston (its desktop shell, with the panel
# along the top) runs on an Xvfb server with its X11 back end, and xdotool types and clicks into
# the compositor's window. With MODE native the session offers no X11, and the game is a Wayland
# client of weston; with MODE xwayland weston offers XWayland too, and the game, left to choose,
# runs through it. Either way: the main window full-screen and borderless with no panel over it;
# F2 and its file dialog, marks, F9 and the result window, F4 and the save dialog, F4 again and
# the replace question (No by Escape, No, Yes), F3, F1 and the help, F12 and the about window, a damaged
# file and its error box, Escape and Yes. Every small window, dialog and error box is found on
# the screenshots above the main window, in the game's look without a title bar, centred, with
# the buttons beside it uncovered; the keys work after each of them closes.
#
#   wayland_session.sh GAME_DIR JKR MODE
# SHOT_DIR (optional) keeps the screenshots.
set -euo pipefail

GAME_DIR=$1
JKR=$2
MODE=$3
WORK=$(mktemp -d)
SHOTS=${SHOT_DIR:-$WORK/shots}
mkdir -p "$SHOTS"
XVFB_PID=""
WESTON_PID=""
GAME_PID=""

cleanup() {
    [[ -n $GAME_PID ]] && kill "$GAME_PID" 2>/dev/null || true
    [[ -n $WESTON_PID ]] && kill "$WESTON_PID" 2>/dev/null || true
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($MODE): $*" >&2
    [[ -f $WORK/game/log ]] && sed 's/^/game: /' "$WORK/game/log" >&2
    [[ -f $WORK/weston.log ]] && tail -20 "$WORK/weston.log" | sed 's/^/weston: /' >&2
    exit 1
}
. "$(dirname "$0")/../support/x_session.sh"

for tool in weston Xvfb xdotool import convert xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool" >&2; exit 77; }
done
if [[ $MODE == xwayland ]] && ! command -v Xwayland >/dev/null; then
    echo "SKIP: no Xwayland" >&2
    exit 77
fi

W=1024
H=768
# The colours of a small window's bevel and of the game's buttons, as drawn.
LIGHT=FFFFFF
DARK=9F9F9F

# framed SHOT LEFT TOP WIDTH HEIGHT: a bevelled black panel fills exactly that rectangle: light
# top and left edges, dark bottom and right edges, black just inside the bottom left corner, and
# no title bar or frame of the compositor's around it (its edges are where the game put them).
framed() {
    local s=$1 l=$2 t=$3 w=$4 h=$5
    [[ $(pixel "$s" "$l" $((t + h / 2))) == "$LIGHT" ]] &&
        [[ $(pixel "$s" $((l + w / 2)) "$t") == "$LIGHT" ]] &&
        [[ $(pixel "$s" $((l + w - 1)) $((t + h / 2))) == "$DARK" ]] &&
        [[ $(pixel "$s" $((l + w / 2)) $((t + h - 1))) == "$DARK" ]] &&
        [[ $(pixel "$s" $((l + 6)) $((t + h - 7))) == 000000 ]]
}

# centred_frame SHOT: the rectangle "LEFT TOP WIDTH HEIGHT" of the bevelled panel around the centre
# of the screen: its top and left from the first long run of the light colour (the top edge), its
# bottom and right from the last long run of the dark one (the bottom edge); nothing when there is
# none.
centred_frame() {
    convert "$SHOTS/$1.png" -crop "$((W - 80))x$((H - 80))+40+40" +repage txt:- |
        awk -v light="#$LIGHT" -v dark="#$DARK" '
            NR > 1 {
                split($1, at, "[,:]"); x = at[1] + 40; y = at[2] + 40; colour = $3
                if (y != row) { close_run(); row = y; run = 0; kind = "" }
                if (colour == light || colour == dark) {
                    if (kind == colour && x == last + 1) { run++ } else { close_run(); kind = colour; run = 1; start = x }
                    last = x
                } else { close_run(); kind = ""; run = 0 }
            }
            function close_run() {
                if (run >= 100 && kind == light && !top_found) { top_found = 1; top = row; left = start; right = start + run - 1 }
                if (run >= 100 && kind == dark) { bottom = row; right = start + run - 1 }
                run = 0
            }
            END { close_run(); if (top_found && bottom > top) print left, top, right - left + 1, bottom - top + 1 }'
}

not_framed() { ! framed "$@"; }
# box_at_centre SHOT: a bevelled panel around the centre narrower than the file dialog's.
box_at_centre() {
    local frame
    frame=$(centred_frame "$1")
    [[ -n $frame ]] && (($(cut -d' ' -f3 <<<"$frame") < DIALOG_W - 100))
}
no_frame_at_centre() { [[ -z $(centred_frame "$1") ]]; }

# panel_shown SHOT: weston's panel along the top of the screen, half-transparent black: its
# launcher icon at the left shows.
panel_shown() {
    local black
    black=$(convert "$SHOTS/$1.png" -crop 24x20+10+6 +repage -fill white +opaque black \
        -format '%[fx:int((1-mean)*w*h+0.5)]' info:)
    ((black < 300))
}
# no_panel SHOT: the main window covers the whole screen: no launcher icon of the panel, black
# near the top left, and the New button whole at the top of the column, not darkened by the panel.
no_panel() {
    ! panel_shown "$1" && [[ $(pixel "$1" 100 10) == 000000 ]] &&
        is_violet "$1" $((W - 170 + 8)) 24 && is_violet "$1" $((W - 170 + 140)) 56
}

# small_window SHOT WIDTH HEIGHT WHAT: waits for a small window of that size, framed and centred
# over the main window, with no panel over the buttons.
small_window() {
    local left=$(((W - $2) / 2)) top=$(((H - $3) / 2))
    until_shot "$1" 30 framed "$1" "$left" "$top" "$2" "$3" || fail "$4: not framed and centred at $left,$top"
    no_panel "$1" || fail "$4: the panel is over the main window"
}

# key KEY: a key typed into the compositor's window, which gives it to the active client.
key() {
    xdotool windowfocus "$COMPOSITOR" 2>/dev/null || true
    xdotool key "$1"
}
# type_name NAME: types NAME into the file dialog shown, confirms it and waits until the dialog
# has gone.
type_name() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    until_shot dialog-closed 10 not_framed dialog-closed $(((W - DIALOG_W) / 2)) $(((H - DIALOG_H) / 2)) \
        "$DIALOG_W" "$DIALOG_H" || fail "the file dialog stayed open after $1"
}

# --- the compositor ---------------------------------------------------------------------------
cp -r "$GAME_DIR" "$WORK/game"
DEFAULT_NAME="(15 X 20) - 1.jkr"
[[ -f "$WORK/game/maps/$DEFAULT_NAME" ]] || { echo "SKIP: no default puzzle" >&2; exit 77; }
# A damaged puzzle: its width is not a number.
printf 'wide\r\n5\r\n' >"$WORK/broken.txt"
"$JKR" encode "$WORK/broken.txt" "$WORK/game/maps/broken.jkr"
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_xvfb
SOCKET=wayland-game
# Its own settings, none of the machine's: no on-screen keyboard, which weston would otherwise
# raise over a text field that has the keyboard.
printf '[core]\nidle-time=0\n\n[input-method]\npath=\n' >"$WORK/weston.ini"
WESTON_ARGS=(--backend=x11-backend.so --use-pixman --width=$W --height=$H --socket=$SOCKET
    --config="$WORK/weston.ini")
[[ $MODE == xwayland ]] && WESTON_ARGS+=(--xwayland)
weston "${WESTON_ARGS[@]}" >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
wait_until 20 test -S "$XDG_RUNTIME_DIR/$SOCKET" || fail "weston did not start"
compositor_window() { xwininfo -root -children | awk '/"Weston Compositor/ && !found {print $1; found = 1}'; }
wait_until 10 compositor_window || fail "no window of the compositor"
COMPOSITOR=$(compositor_window)
until_shot desktop 20 panel_shown desktop || fail "no panel of the compositor at the top of the screen"
GAME_DISPLAY=""
if [[ $MODE == xwayland ]]; then
    wait_until 10 grep -q 'xserver listening on display' "$WORK/weston.log" || fail "weston offers no XWayland"
    GAME_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log" | head -1)
fi

# --- the game, started as a Wayland session starts it: no platform chosen ---------------------
# The pointer rests in a corner while the window appears, so that its first move is seen.
xdotool mousemove 0 0
(cd "$WORK/game" && exec env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$SOCKET \
    DISPLAY="$GAME_DISPLAY" ./nonogram >log 2>&1) &
GAME_PID=$!
until_shot start 20 no_panel start || fail "the main window does not cover the screen and the panel"
xdotool mousemove 1 1
if [[ $MODE == xwayland ]]; then
    DISPLAY=$GAME_DISPLAY xdotool search --name '^Duredero vazizozare$' >/dev/null 2>&1 ||
        fail "the game did not run through XWayland"
fi
for top in 20 80 140 200 260 $((H - 120)) $((H - 60)); do
    is_violet start $((W - 170 + 8)) $((top + 20)) || fail "the button at $top is not on screen"
done

# Grid geometry of the default puzzle, centred in the play area.
INFO=$("$JKR" show "$WORK/game/maps/$DEFAULT_NAME")
GW=$(awk '/^GridWidth/ {print $2}' <<<"$INFO")
GH=$(awk '/^GridHeight/ {print $2}' <<<"$INFO")
TD=$(awk '/^TopDepth/ {print $2}' <<<"$INFO")
LD=$(awk '/^LeftDepth/ {print $2}' <<<"$INFO")
FRAME_LEFT=$(($(half_even $((W - 15 * (LD + GW) - 39))) - 95))
FRAME_TOP=$(half_even $((H - 15 * (TD + GH) - 39)))
GRID_LEFT=$((FRAME_LEFT + 19 + 15 * LD))
GRID_TOP=$((FRAME_TOP + 19 + 15 * TD))
cell_pixel() { pixel "$1" "$(cell_x "$2")" "$(cell_y "$3")"; }
# The compositor draws the pointer into its picture: it rests below the board while cells are read.
park() { xdotool mousemove $((W / 2)) $((H - 30)); }
cell_is() { park && shot probe && [[ $(cell_pixel probe "$1" "$2") == "$3" ]]; }
cell_is_not() { park && shot probe && [[ $(cell_pixel probe "$1" "$2") != "$3" ]]; }
click_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" click "$3"; }

# The file dialog: 880 x 520 inside the main window, on a panel 5 pixels wider on each side.
DIALOG_W=$((880 + 10))
DIALOG_H=$((520 + 10))
file_dialog() {
    small_window "$1" "$DIALOG_W" "$DIALOG_H" "$2"
    # Nothing of the compositor's over it: the game's violet on its buttons, aqua captions.
    (($(colour_pixels "$1" '#5E48ED' $(((W - DIALOG_W) / 2)) $(((H - DIALOG_H) / 2)) "$DIALOG_W" "$DIALOG_H") > 200)) ||
        fail "$2: not in the game's colours"
}

# --- F2: the file dialog, the default puzzle --------------------------------------------------
key F2
file_dialog new-dialog "the puzzle dialog"
type_name "$DEFAULT_NAME"
wait_until 20 cell_is_not 1 1 000000 || fail "the puzzle did not open"
park
shot opened
EMPTY=$(cell_pixel opened 1 1)
no_panel opened || fail "the panel is over the main window after the dialog"

# --- marks -------------------------------------------------------------------------------------
click_cell 1 1 1
xdotool mousemove "$(cell_x 2)" "$(cell_y 2)" mousedown 1
sleep 0.1
xdotool mousemove "$(cell_x 4)" "$(cell_y 3)"
sleep 0.1
xdotool mouseup 1
click_cell 5 1 3
wait_until 10 cell_is_not 5 1 "$EMPTY" || fail "the right click left no cross"
park
shot marked
FILLED=$(cell_pixel marked 1 1)
expect_ne() { [[ $1 != "$2" ]] || fail "$3: both $1"; }
expect_eq() { [[ $1 == "$2" ]] || fail "$3: got $1, expected $2"; }
expect_ne "$FILLED" "$EMPTY" "a filled cell"
for cell in "2 2" "4 3"; do expect_eq "$(cell_pixel marked $cell)" "$FILLED" "dragged cell $cell"; done
expect_eq "$(cell_pixel marked 5 2)" "$EMPTY" "the cell beside the drag"
expect_ne "$(cell_pixel marked 5 1)" "$FILLED" "a crossed cell"

# --- F9: the result window, closed with OK; the keys work afterwards --------------------------
key F9
small_window result 350 160 "the result window"
xdotool mousemove $(((W - 350) / 2 + 175)) $(((H - 160) / 2 + 128)) click 1
until_shot result-closed 10 not_framed result-closed $(((W - 350) / 2)) $(((H - 160) / 2)) 350 160 ||
    fail "OK did not close the result window"

# --- F4: the save dialog ------------------------------------------------------------------------
key F4
file_dialog save-dialog "the save dialog"
type_name "mine.sav"
wait_until 10 test -s "$WORK/game/saves/mine.sav" || fail "nothing was saved"
SAVED=$("$JKR" show "$WORK/game/saves/mine.sav" | sed -n '/^Cells$/,$p' | sed -n '2,4p')
expect_eq "$SAVED" $'#...x..........\n.###...........\n.###...........' "the saved cells"
# --- a change, then F4 under the same name: the replace question, No, then Yes -----------------
click_cell 10 10 1
wait_until 10 cell_is 10 10 "$FILLED" || fail "the click did not fill"
SAVED_BYTES=$(md5sum <"$WORK/game/saves/mine.sav")
QUESTION_LEFT=$(((W - 460) / 2))
QUESTION_TOP=$(((H - 190) / 2))
key F4
file_dialog save-again-dialog "the save dialog a second time"
type_name "mine.sav"
# No, with Escape and then with its button: nothing written, and the dialog back with the name
# kept, which Return confirms again.
for no in Escape button; do
    small_window "replace-question-$no" 460 190 "the replace question"
    if [[ $no == Escape ]]; then
        key Escape
    else
        xdotool mousemove $((QUESTION_LEFT + 250 + 75)) $((QUESTION_TOP + 130 + 20)) click 1
    fi
    file_dialog "save-dialog-after-$no" "the save dialog after No by $no"
    expect_eq "$(md5sum <"$WORK/game/saves/mine.sav")" "$SAVED_BYTES" "the saved game after No by $no"
    xdotool key Return
done
small_window replace-question-yes 460 190 "the replace question a third time"
xdotool mousemove $((QUESTION_LEFT + 60 + 75)) $((QUESTION_TOP + 130 + 20)) click 1
saved_row_10() { "$JKR" show "$WORK/game/saves/mine.sav" | sed -n '/^Cells$/,$p' | sed -n '11p'; }
wait_until 10 bash -c "[[ \$('$JKR' show '$WORK/game/saves/mine.sav' | sed -n '/^Cells\$/,\$p' | sed -n '11p') == .........#..... ]]" ||
    fail "Yes did not replace the saved game: row 10 is $(saved_row_10)"
until_shot question-closed 10 not_framed question-closed "$QUESTION_LEFT" "$QUESTION_TOP" 460 190 ||
    fail "the replace question stayed open"

# --- a change, then F3: the save comes back ----------------------------------------------------
click_cell 10 10 1
wait_until 10 cell_is 10 10 "$EMPTY" || fail "the second click did not empty the cell"
key F3
file_dialog load-dialog "the load dialog"
type_name "mine.sav"
wait_until 20 cell_is 10 10 "$FILLED" || fail "loading the save did not restore the grid"
park
shot loaded
expect_eq "$(cell_pixel loaded 1 1)" "$FILLED" "a loaded filled cell"

# --- F1: the help, a window of its own; a click on the game brings the game back ---------------
key F1
# help_shown SHOT: a page of the help, near white, over much of the screen, and the panel shown
# (the compositor has made the help the active window).
help_shown() {
    local light
    light=$(convert "$SHOTS/$1.png" -colorspace gray -threshold 90% -format '%[fx:int(mean*w*h+0.5)]' info:)
    ((light > 100000)) && panel_shown "$1"
}
until_shot help 10 help_shown help || fail "the help did not open"
sleep 1
shot help
SPOT=""
for spot in "10 $((H - 10))" "$((W - 185)) $((H / 2))" "10 $((H / 2))" "$((W / 2)) $((H - 10))"; do
    read -r x y <<<"$spot"
    [[ $(pixel help "$x" "$y") == 000000 ]] && { SPOT=$spot; break; }
done
[[ -n $SPOT ]] || fail "the help covers every black spot of the game"
read -r x y <<<"$SPOT"
xdotool mousemove "$x" "$y" click 1
until_shot back 10 no_panel back || fail "a click on the game did not bring it back over the panel"

# --- F12: the about window ----------------------------------------------------------------------
key F12
small_window about 400 300 "the about window"
xdotool mousemove $(((W - 400) / 2 + 125 + 75)) $(((H - 300) / 2 + 240 + 20)) click 1

# --- a damaged file: the error box ---------------------------------------------------------------
key F2
file_dialog broken-dialog "the puzzle dialog after About"
type_name "broken.jkr"
until_shot error 10 box_at_centre error || fail "no error box"
read -r left top width height <<<"$(centred_frame error)"
echo "the error box: ${width}x$height at $left,$top"
expect_eq "$left $top" "$(((W - width) / 2)) $(((H - height) / 2))" "the error box's place"
framed error "$left" "$top" "$width" "$height" || fail "the error box is not framed"
no_panel error || fail "the error box: the panel is over the main window"
key Return
until_shot error-closed 10 no_frame_at_centre error-closed || fail "the error box stayed open"
expect_eq "$(cell_pixel loaded 1 1)" "$FILLED" "the board after the damaged file"

# --- Escape and Yes ----------------------------------------------------------------------------
key Escape
small_window exit 420 160 "the exit window"
xdotool mousemove $(((W - 420) / 2 + 40 + 75)) $(((H - 160) / 2 + 92 + 20)) click 1
wait_until 10 bash -c "! kill -0 $GAME_PID" || fail "Yes did not end the program"
wait "$GAME_PID" || fail "the program ended with an error"
GAME_PID=""
echo "wayland session ($MODE) passed"
