# Shared steps of the sessions that play the game on their own Xvfb server with xdotool.
# shellcheck shell=bash
# The sourcing script defines fail MESSAGE and sets WORK (its scratch folder) and SHOTS (where the
# screenshots go), and, once the game runs, GAME_PID, MAIN (the main window) and GRID_LEFT, GRID_TOP (the grid's top left on screen).

# wait_until SECONDS COMMAND...: polls the command every 0.1 s until it succeeds.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Starts Xvfb at 1024 x 768 and exports its DISPLAY; XVFB_PID is its process. Xvfb picks a free
# display number itself and writes it to the file behind -displayfd, so that sessions running side
# by side never share a server.
start_xvfb() {
    rm -f "$WORK/display"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until 10 test -s "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$WORK/display")"
    wait_until 10 xdotool getdisplaygeometry || fail "Xvfb does not answer on $DISPLAY"
}

# Windows of the game: the main one, and any other one it shows.
main_window() { xdotool search --onlyvisible --name '^Duredero vazizozare$' | head -1; }
other_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
        [[ $id != "$MAIN" ]] && { echo "$id"; return 0; }
    done
    return 1
}
window_gone() { ! xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -qx "$1"; }

# focus_opened SECONDS WHAT: waits for a window besides the main one, fails with "no WHAT" when
# none opens, and gives it the keyboard; OPENED is the window.
focus_opened() {
    wait_until "$1" other_window || fail "no $2"
    OPENED=$(other_window)
    xdotool windowfocus --sync "$OPENED" 2>/dev/null || true
    sleep 0.3
}

# answer_dialog NAME: types NAME into the file dialog that opens and confirms it.
answer_dialog() {
    focus_opened 20 "file dialog"
    local dialog=$OPENED
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_until 20 window_gone "$dialog" || fail "file dialog stayed open"
}

# N/2 rounded, a half going to the even neighbour, as the layout rounds the centring of the board.
half_even() {
    local n=$1 q=$(($1 / 2))
    if ((n % 2 == 0 || q % 2 == 0)); then echo $q; else echo $((q + 1)); fi
}

# The middle of grid cell (column, row) on screen.
cell_x() { echo $((GRID_LEFT + 15 * ($1 - 1) + 7)); }
cell_y() { echo $((GRID_TOP + 15 * ($1 - 1) + 7)); }

# Screenshots of the whole screen, and what they show.
shot() { import -window root "$SHOTS/$1.png"; }
# pixel SHOT X Y: the colour there as RRGGBB.
pixel() { convert "$SHOTS/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# colour_pixels SHOT COLOUR X Y W H: how many pixels of that colour the rectangle holds.
colour_pixels() {
    convert "$SHOTS/$1.png" -crop "$5x$6+$3+$4" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# is_violet SHOT X Y: the face of a button of the game there (blue well above red and green).
is_violet() {
    local rgb
    rgb=$(pixel "$1" "$2" "$3")
    local r=$((16#${rgb:0:2})) g=$((16#${rgb:2:2})) b=$((16#${rgb:4:2}))
    ((b > 180 && r < 140 && g < 120 && b - r > 80))
}
# until_shot NAME SECONDS CONDITION...: takes screenshot NAME until the condition holds for it.
until_shot() {
    local name=$1 limit=$2
    shift 2
    local deadline=$((SECONDS + limit))
    while :; do
        shot "$name"
        "$@" && return 0
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
