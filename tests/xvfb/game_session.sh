#!/usr/bin/env bash
# Plays one game in the built program on a real X server, as a person would: F2 with a missing
# file and its error box, Escape in a file dialog, F2 and the default puzzle typed into the file
# dialog, cells filled by clicks and a drag, New and Load cancelled and failed with the marks
# kept, F4 to save, F3 to load the save again, F9 to check, then the whole puzzle solved from its
# picture, F9 once more, F1 for the help with About over it, Escape and Yes. Then once more on a
# desktop with a window manager and a 48-pixel panel at the bottom: every button and the
# indicator on screen and working. Asserts on screenshots and on the saved file.
#
#   game_session.sh GAME_DIR JKR SOURCE_DIR
# SHOT_DIR (optional) keeps the screenshots.
set -euo pipefail

GAME_DIR=$1
JKR=$2
SOURCE_DIR=$3
WORK=$(mktemp -d)
SHOTS=${SHOT_DIR:-$WORK/shots}
mkdir -p "$SHOTS"
XVFB_PID=""
GAME_PID=""
DESKTOP_PIDS=()

cleanup() {
    [[ -n $GAME_PID ]] && kill "$GAME_PID" 2>/dev/null || true
    local pid
    for pid in "${DESKTOP_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f $WORK/game/log ]] && sed 's/^/game: /' "$WORK/game/log" >&2
    exit 1
}
. "$(dirname "$0")/../support/x_session.sh"

# aqua_pixels SHOT X Y W H: how many aqua pixels the rectangle holds.
aqua_pixels() { colour_pixels "$1" '#00FFFF' "${@:2}"; }
# in_game_colours SHOT WINDOW: the window shows the game's violet buttons and aqua text.
in_game_colours() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$2")"
    local violet=$(($(colour_pixels "$1" '#5E48ED' "$X" "$Y" "$WIDTH" "$HEIGHT") +
        $(colour_pixels "$1" '#8C7AF4' "$X" "$Y" "$WIDTH" "$HEIGHT")))
    ((violet > 200)) && (($(aqua_pixels "$1" "$X" "$Y" "$WIDTH" "$HEIGHT") > 5)) &&
        [[ $(pixel "$1" $((X + 3)) $((Y + 3))) == 000000 ]]
}
has_aqua() { (($(aqua_pixels "$@") > 100)); }
# has_aqua_few SHOT X Y W H: some aqua text there (the indicator's few characters).
has_aqua_few() { (($(aqua_pixels "$@") > 10)); }
not_black_at() { [[ $(pixel "$1" "$2" "$3") != 000000 ]]; }
region_hash() { convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -format '%#' info:; }

no_other_window() { ! other_window; }
other_count() {
    local id n=0
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do [[ $id != "$MAIN" ]] && n=$((n + 1)); done
    echo "$n"
}
others_are() { [[ $(other_count) == "$1" ]]; }

press_key() {
    xdotool mousemove 20 20
    xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
    xdotool key "$1"
}

# slow_key KEY: a key held for a moment (shorter than the server's auto-repeat delay), so that a
# window closed by its press has gone and the keyboard is back on the main window when it is
# released.
slow_key() {
    xdotool keydown "$1"
    sleep 0.4
    xdotool keyup "$1"
}

# cancel_dialog: cancels the file dialog that opens with Escape; nothing else may open.
cancel_dialog() {
    focus_opened 20 "file dialog"
    local dialog=$OPENED
    slow_key Escape
    wait_until 20 window_gone "$dialog" || fail "Escape left the file dialog open"
    sleep 0.7
    no_other_window || fail "the Escape that closed the file dialog opened a window"
}

# dismiss_error: the error box that opens, closed with Escape; nothing else may open.
dismiss_error() {
    focus_opened 10 "error box"
    local box=$OPENED
    expect_eq "$(xdotool getwindowname "$box")" "Duredero vazizozare" "the error box's title"
    slow_key Escape
    wait_until 10 window_gone "$box" || fail "the error box stayed open"
    sleep 0.7
    no_other_window || fail "the Escape that closed the error box opened a window"
}

# about_on_top SHOT: F12 shows the about window over every other window; its OK closes it.
about_on_top() {
    local left=$(((1024 - 400) / 2)) top=$(((768 - 300) / 2))
    press_key F12
    until_shot "$1" 10 is_violet "$1" $((left + 125 + 8)) $((top + 240 + 20)) ||
        fail "$1: the OK button of the about window is covered"
    is_violet "$1" $((1024 - 170 + 8)) $((768 - 60 + 20)) || fail "$1: the Help button is covered"
    # The help window brought forward, as by a click on it, leaves the about window on top.
    local help
    help=$(xdotool search --onlyvisible --name 'справка$' 2>/dev/null | head -1) || true
    if [[ -n $help ]]; then
        xdotool windowactivate "$help" 2>/dev/null || xdotool windowfocus "$help" 2>/dev/null || true
        sleep 0.7
        shot "$1-help-active"
        is_violet "$1-help-active" $((left + 125 + 8)) $((top + 240 + 20)) ||
            fail "$1: the help window came over the about window"
    fi
    xdotool mousemove $((left + 125 + 75)) $((top + 240 + 20)) click 1
    wait_until 10 others_are "$2" || fail "$1: OK did not close the about window"
}

# Grid geometry from the puzzle's dimensions and depths (the clue frame is centred in the play area).
click_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" click "$3"; }
drag_cells() { # drag_cells C1 R1 C2 R2 BUTTON
    xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" mousedown "$5"
    sleep 0.05
    xdotool mousemove "$(cell_x "$3")" "$(cell_y "$4")"
    sleep 0.05
    xdotool mouseup "$5"
}
preview_pixel() { pixel "$1" $((PREVIEW_LEFT + 2 + 4 * ($2 - 1) + 1)) $((PREVIEW_TOP + 2 + 4 * ($3 - 1) + 1)); }
cell_pixel() { pixel "$1" "$(cell_x "$2")" "$(cell_y "$3")"; }

cell_is() { shot probe; [[ $(cell_pixel probe "$1" "$2") == "$3" ]]; }
cell_is_not() { shot probe; [[ $(cell_pixel probe "$1" "$2") != "$3" ]]; }

expect_eq() { [[ $1 == "$2" ]] || fail "$3: got $1, expected $2"; }
expect_ne() { [[ $1 != "$2" ]] || fail "$3: both $1"; }

# --- the program folder, copied so that saves stay out of the build -------------------------
cp -r "$GAME_DIR" "$WORK/game"
DEFAULT_NAME="(15 X 20) - 1.jkr"
if [[ ! -f "$WORK/game/maps/$DEFAULT_NAME" ]]; then
    echo "SKIP: the program folder has no default puzzle yet" >&2
    exit 77
fi
PICTURE=$(ls "$SOURCE_DIR"/assets/puzzles/001-*.txt | head -1)
INFO=$("$JKR" show "$WORK/game/maps/$DEFAULT_NAME")
GW=$(awk '/^GridWidth/ {print $2}' <<<"$INFO")
GH=$(awk '/^GridHeight/ {print $2}' <<<"$INFO")
TD=$(awk '/^TopDepth/ {print $2}' <<<"$INFO")
LD=$(awk '/^LeftDepth/ {print $2}' <<<"$INFO")
FRAME_W=$((15 * (LD + GW) + 39))
FRAME_H=$((15 * (TD + GH) + 39))
FRAME_LEFT=$(($(half_even $((1024 - FRAME_W))) - 95))
FRAME_TOP=$(half_even $((768 - FRAME_H)))
GRID_LEFT=$((FRAME_LEFT + 19 + 15 * LD))
GRID_TOP=$((FRAME_TOP + 19 + 15 * TD))
PREVIEW_W=$((4 * GW + 4))
PREVIEW_H=$((4 * GH + 4))
PREVIEW_LEFT=$(($(half_even $((190 - PREVIEW_W))) + 1024 - 190))
PREVIEW_TOP=$(($(half_even $((648 - 260 + 40 - PREVIEW_H))) + 260))

start_xvfb
(cd "$WORK/game" && exec ./nonogram >log 2>&1) &
GAME_PID=$!
wait_until 20 main_window || fail "the main window did not appear"
MAIN=$(main_window)

# --- start: black window, the button column at the right ------------------------------------
wait_until 10 bash -c "[[ \$(import -window root png:- | convert - -format '%[hex:p{10,10}]' info: | cut -c1-6) == 000000 ]]" ||
    fail "the window is not black"
shot start
expect_ne "$(pixel start $((1024 - 170 + 75)) 40)" 000000 "the New button"

# --- F2 with a file that does not exist: the error box, then play goes on --------------------
press_key F2
answer_dialog "missing.jkr"
wait_until 10 other_window || fail "no error box for a missing puzzle"
BOX=$(other_window)
expect_eq "$(xdotool getwindowname "$BOX")" "Duredero vazizozare" "the error box's title"
until_shot error 10 in_game_colours error "$BOX" || fail "the error box is not in the game's colours"
xdotool windowfocus --sync "$BOX" 2>/dev/null || true
xdotool key Return
wait_until 10 no_other_window || fail "the error box stayed open"

# --- Escape in a file dialog cancels it, and the release of Escape runs nothing --------------
press_key F2
wait_until 20 other_window || fail "no file dialog"
until_shot dialog 10 in_game_colours dialog "$(other_window)" || fail "the file dialog is not in the game's colours"
cancel_dialog

# --- F2: the default puzzle ------------------------------------------------------------------
press_key F2
answer_dialog "$DEFAULT_NAME"
# The grid and the preview may reach the screen in two paints: the shot that is read shows both.
opened_whole() {
    [[ $(cell_pixel opened 1 1) != 000000 && $(pixel opened "$PREVIEW_LEFT" "$PREVIEW_TOP") != 000000 ]]
}
until_shot opened 20 opened_whole || fail "the grid and the preview did not appear"
EMPTY=$(cell_pixel opened 1 1)
expect_eq "$(pixel opened $((PREVIEW_LEFT + 5)) $((PREVIEW_TOP + 5)))" 000000 "an empty preview"
expect_eq "$(pixel opened "$PREVIEW_LEFT" "$PREVIEW_TOP")" FFFFFF "the preview's outline"

# --- marks: a click, a drag, a right click ---------------------------------------------------
click_cell 1 1 1
drag_cells 2 2 4 3 1
click_cell 5 1 3
wait_until 10 cell_is_not 5 1 "$EMPTY" || fail "the right click left no cross"
shot marked
FILLED=$(cell_pixel marked 1 1)
CROSSED=$(cell_pixel marked 5 1)
expect_ne "$FILLED" "$EMPTY" "a filled cell"
expect_ne "$CROSSED" "$FILLED" "a crossed cell"
for cell in "2 2" "3 2" "4 2" "2 3" "3 3" "4 3"; do
    expect_eq "$(cell_pixel marked $cell)" "$FILLED" "dragged cell $cell"
    expect_eq "$(preview_pixel marked $cell)" 00FFFF "preview of dragged cell $cell"
done
expect_eq "$(cell_pixel marked 5 2)" "$EMPTY" "cell beside the drag"
expect_eq "$(preview_pixel marked 1 1)" 00FFFF "preview of the clicked cell"
expect_eq "$(preview_pixel marked 5 1)" 000000 "preview of the crossed cell"
MARKED=$(region_hash marked 0 0 1024 768)

# --- New and Load cancelled, then failed: the game and the screen stay as they were ---------
for key in F2 F3; do
    press_key "$key"
    cancel_dialog
    shot "cancelled-$key"
    expect_eq "$(region_hash "cancelled-$key" 0 0 1024 768)" "$MARKED" "the screen after $key cancelled"
done
for try in "F2 missing.jkr" "F3 missing.sav"; do
    read -r key name <<<"$try"
    press_key "$key"
    answer_dialog "$name"
    dismiss_error
    shot "failed-$key"
    expect_eq "$(region_hash "failed-$key" 0 0 1024 768)" "$MARKED" "the screen after $key with $name"
done

# --- F4: save --------------------------------------------------------------------------------
press_key F4
answer_dialog "mine.sav"
SAVE="$WORK/game/saves/mine.sav"
wait_until 10 test -s "$SAVE" || fail "nothing was saved"
wait_until 10 test ! -e "$WORK/game/1.lll" || fail "the work file was left behind"
CELLS=$("$JKR" show "$SAVE" | sed -n '/^Cells$/,$p' | sed -n '2,4p')
expect_eq "$CELLS" $'#...x..........\n.###...........\n.###...........' "the saved cells"

# --- a change, then F3: the save comes back --------------------------------------------------
click_cell 10 10 1
wait_until 10 cell_is 10 10 "$FILLED" || fail "the click did not fill"
press_key F3
answer_dialog "mine.sav"
wait_until 20 cell_is 10 10 "$EMPTY" || fail "loading the save did not restore the grid"
shot loaded
expect_eq "$(cell_pixel loaded 1 1)" "$FILLED" "a loaded filled cell"
expect_eq "$(cell_pixel loaded 5 1)" "$CROSSED" "a loaded crossed cell"
expect_eq "$(preview_pixel loaded 3 3)" 00FFFF "the loaded preview"
expect_eq "$(preview_pixel loaded 10 10)" 000000 "the loaded preview of the undone cell"

# --- F9 on an unsolved grid: the invitation to try again -------------------------------------
RESULT_LEFT=$(((1024 - 350) / 2))
RESULT_TOP=$(((768 - 160) / 2))
press_key F9
wait_until 10 other_window || fail "no result window"
until_shot unsolved 10 has_aqua unsolved $((RESULT_LEFT + 24)) $((RESULT_TOP + 8)) 297 89 || fail "no answer text"
UNSOLVED_TEXT=$(region_hash unsolved $((RESULT_LEFT + 24)) $((RESULT_TOP + 8)) 297 89)
xdotool mousemove $((RESULT_LEFT + 175)) $((RESULT_TOP + 128)) click 1
wait_until 10 no_other_window || fail "OK did not close the result window"

# --- the whole puzzle solved from its picture ------------------------------------------------
press_key F2
answer_dialog "$DEFAULT_NAME"
wait_until 20 cell_is 1 1 "$EMPTY" || fail "the puzzle did not reload empty"
row=0
while IFS= read -r line || [[ -n $line ]]; do
    line=${line%$'\r'}
    [[ -z $line ]] && continue
    row=$((row + 1))
    col=0
    start=0
    for ((i = 0; i <= ${#line}; i++)); do
        ch=${line:i:1}
        if [[ $ch == "#" ]]; then
            ((start == 0)) && start=$((i + 1))
        elif ((start != 0)); then
            if ((start == i)); then click_cell "$start" "$row" 1; else drag_cells "$start" "$row" "$i" "$row" 1; fi
            start=0
        fi
    done
done <"$PICTURE"
sleep 0.5
press_key F9
wait_until 10 other_window || fail "no result window after solving"
until_shot solved 10 has_aqua solved $((RESULT_LEFT + 24)) $((RESULT_TOP + 8)) 297 89 || fail "no congratulation text"
SOLVED_TEXT=$(region_hash solved $((RESULT_LEFT + 24)) $((RESULT_TOP + 8)) 297 89)
expect_ne "$SOLVED_TEXT" "$UNSOLVED_TEXT" "the congratulation"
xdotool mousemove $((RESULT_LEFT + 175)) $((RESULT_TOP + 128)) click 1
wait_until 10 no_other_window || fail "OK did not close the result window"

# --- F1: the help beside the game, About over it twice; Escape and Yes end the program -------
press_key F1
wait_until 10 others_are 1 || fail "no help window"
until_shot help 10 not_black_at help 10 10 || fail "the help window shows nothing"
about_on_top about-over-help 1
about_on_top about-over-help-again 1
press_key Escape
wait_until 10 others_are 2 || fail "no exit window"
EXIT_LEFT=$(((1024 - 420) / 2))
EXIT_TOP=$(((768 - 160) / 2))
until_shot exit 10 has_aqua exit $((EXIT_LEFT + 50)) $((EXIT_TOP + 24)) 330 45 || fail "no question on the exit window"
xdotool mousemove $((EXIT_LEFT + 40 + 75)) $((EXIT_TOP + 92 + 20)) click 1
wait_until 10 bash -c "! kill -0 $GAME_PID" || fail "Yes did not end the program"
wait_until 5 others_are 0 || fail "a help window outlived the program"
wait "$GAME_PID" || fail "the program ended with an error"
GAME_PID=""
kill "$XVFB_PID" 2>/dev/null || true
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""

# --- a desktop: a window manager and a 48-pixel panel along the bottom ------------------------
PANEL_COLOUR=FF8000
cat >"$WORK/tint2rc" <<TINT2
rounded = 0
border_width = 0
background_color = #$PANEL_COLOUR 100
border_color = #000000 0
panel_items = T
panel_size = 100% 48
panel_margin = 0 0
panel_padding = 0 0 0
panel_position = bottom center horizontal
panel_layer = top
panel_background_id = 1
strut_policy = follow_size
taskbar_background_id = 1
TINT2
start_xvfb
openbox >"$WORK/openbox.log" 2>&1 &
DESKTOP_PIDS+=($!)
wait_until 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "openbox did not start"
tint2 -c "$WORK/tint2rc" >"$WORK/tint2.log" 2>&1 &
DESKTOP_PIDS+=($!)
until_shot panel 10 bash -c "[[ \$(convert '$SHOTS/panel.png' -format '%[hex:p{10,760}]' info: | cut -c1-6) == $PANEL_COLOUR ]]" ||
    fail "no panel at the bottom of the screen"
(cd "$WORK/game" && exec ./nonogram >log 2>&1) &
GAME_PID=$!
wait_until 20 main_window || fail "the main window did not appear on the desktop"
MAIN=$(main_window)
until_shot desktop 10 is_violet desktop $((1024 - 170 + 8)) $((768 - 60 + 20)) ||
    fail "the Help button is not on screen over the panel"
expect_eq "$(pixel desktop 10 760)" 000000 "the main window over the panel"
for top in 20 80 140 200 260 $((768 - 120)); do
    is_violet desktop $((1024 - 170 + 8)) $((top + 20)) || fail "the button at $top is not on screen"
done
press_key F2
answer_dialog "$DEFAULT_NAME"
wait_until 20 cell_is_not 1 1 000000 || fail "the grid did not appear on the desktop"
xdotool mousemove "$(cell_x 2)" "$(cell_y 2)" mousedown 1
sleep 0.1
xdotool mousemove "$(cell_x 4)" "$(cell_y 3)"
INDICATOR_LEFT=$(((1024 - 190) / 2 - 50))
until_shot indicator 10 has_aqua_few indicator "$INDICATOR_LEFT" $((768 - 22)) 100 22 ||
    fail "the size indicator is not on screen over the panel"
xdotool mouseup 1
# The Help button works: the help window opens; About still comes over it.
xdotool mousemove $((1024 - 170 + 75)) $((768 - 60 + 20)) click 1
wait_until 10 others_are 1 || fail "the Help button on the desktop opened no help"
about_on_top desktop-about 1
press_key Escape
wait_until 10 others_are 2 || fail "no exit window on the desktop"
until_shot desktop-exit 10 has_aqua desktop-exit $((EXIT_LEFT + 50)) $((EXIT_TOP + 24)) 330 45 ||
    fail "the exit window is covered on the desktop"
xdotool mousemove $((EXIT_LEFT + 40 + 75)) $((EXIT_TOP + 92 + 20)) click 1
wait_until 10 bash -c "! kill -0 $GAME_PID" || fail "Yes did not end the program on the desktop"
wait "$GAME_PID" || fail "the program ended with an error on the desktop"
GAME_PID=""
echo "game session passed"
