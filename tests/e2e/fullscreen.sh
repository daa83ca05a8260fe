#!/usr/bin/env bash
# Full screen: F11 makes the window cover the screen with the picture centred on black; Escape
# leaves it; a double-click on the picture switches it on and off as well.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

convert -size 120x80 xc:'#ff0000' "$work/pic.bmp"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
red='^(2[3-5][0-9]),([0-9]|[1-2][0-9]),([0-9]|[1-2][0-9])$'

# Without a window manager GTK's own full screen lies a pixel past the right and bottom edges.
covers_screen() {  # covers_screen WINDOW: true once the window covers the whole screen
    local deadline=$((SECONDS + 5))
    while [ $SECONDS -lt $deadline ]; do
        eval "$(xdotool getwindowgeometry --shell "$1")"
        [ "$X" -le 0 ] && [ "$Y" -le 0 ] && [ $((X + WIDTH)) -ge "$screen_w" ] && [ $((Y + HEIGHT)) -ge "$screen_h" ] &&
            return 0
        sleep 0.1
    done
    return 1
}
windowed() {  # windowed WINDOW: true once the window is smaller than the screen again
    local deadline=$((SECONDS + 5))
    while [ $SECONDS -lt $deadline ]; do
        eval "$(xdotool getwindowgeometry --shell "$1")"
        [ "$WIDTH" -lt "$screen_w" ] && return 0
        sleep 0.1
    done
    return 1
}

"$KALIDROME" "$work/pic.bmp" & pid=$!
if win=$(wait_window "^pic\\.bmp - Kalidrome\$"); then
    sleep 1
    xdotool windowfocus --sync "$win" key F11
    check "F11: the window covers the screen" covers_screen "$win"
    sleep 1
    centre=$(pixel_at $((screen_w / 2)) $((screen_h / 2)))
    check "the picture in the middle of the screen (got $centre)" bash -c '[[ "$1" =~ $2 ]]' _ "$centre" "$red"
    check "black around it" test "$(pixel_at 5 5),$(pixel_at $((screen_w / 2 - 70)) $((screen_h / 2)))" = "0,0,0,0,0,0"
    xdotool windowfocus --sync "$win" key Escape
    check "Escape leaves full screen" windowed "$win"
    sleep 1
    read -r cx cy < <(window_centre "$win")
    check "white around the picture again" test "$(pixel_at $((cx - 150)) "$cy")" = "255,255,255"

    xdotool mousemove --sync "$cx" "$cy" click --repeat 2 --delay 80 1
    check "a double-click switches it on" covers_screen "$win"
    sleep 1
    xdotool mousemove --sync $((screen_w / 2)) $((screen_h / 2)) click --repeat 2 --delay 80 1
    check "and off" windowed "$win"
else
    check "the picture opens" false
fi
check "still running" kill -0 $pid
stop_viewer $pid
finish
