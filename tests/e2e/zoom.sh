#!/usr/bin/env bash
# Zoom: + enlarges the picture in the window and 1 brings back its actual size; Ctrl with the
# wheel zooms around the pointer (the pixel under it stays there); dragging pans; 0 fits.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

# 100 x 100 red; 1200 x 1000 red with a green 40 x 40 patch at 300,200.
convert -size 100x100 xc:'#ff0000' "$work/pic.bmp"
convert -size 1200x1000 xc:'#ff0000' -fill '#00ff00' -draw 'rectangle 300,200 339,239' "$work/big.bmp"
red='^(2[3-5][0-9]),([0-9]|[1-2][0-9]),([0-9]|[1-2][0-9])$'
green='^([0-9]|[1-2][0-9]),(2[3-5][0-9]),([0-9]|[1-2][0-9])$'
is() { [[ "$(pixel_at "$2" "$3")" =~ $1 ]]; }  # is COLOUR_REGEX X Y

"$KALIDROME" "$work/pic.bmp" & pid=$!
if win=$(wait_window "^pic\\.bmp - Kalidrome\$"); then
    sleep 1
    read -r cx cy < <(window_centre "$win")
    check "white beside the picture at actual size" test "$(pixel_at $((cx - 120)) "$cy")" = "255,255,255"
    xdotool windowfocus --sync "$win" key plus plus plus
    sleep 0.7
    check "+ enlarges it (3x reaches 150 pixels from the middle)" is "$red" $((cx + 120)) "$cy"
    xdotool key 1
    sleep 0.7
    check "1 shows the actual size again" test "$(pixel_at $((cx - 120)) "$cy")" = "255,255,255"

    stop_viewer $pid

    # Larger than the window from the start: the point under the pointer stays under it.
    "$KALIDROME" "$work/big.bmp" & pid=$!
    win=$(wait_window "^big\\.bmp - Kalidrome\$")
    sleep 1
    # The view shows the top left of the picture; find the patch by its colour.
    read -r px py < <(import -window root -depth 8 txt:- 2>/dev/null | awk -F'[,:() ]+' \
        '$3 < 40 && $4 > 200 && $5 < 40 { print $1 + 20, $2 + 20; exit }')
    check "the green patch found at actual size" is "$green" "${px:-0}" "${py:-0}"
    if [ -n "${px:-}" ]; then
        xdotool mousemove --sync "$px" "$py" keydown ctrl click 4 sleep 0.2 click 4 keyup ctrl
        sleep 0.7
        check "Ctrl+wheel zoomed around the pointer" is "$green" "$px" "$py"
        check "and enlarged the patch" is "$green" $((px + 30)) $((py + 30))
        xdotool mousedown 1 mousemove --sync $((px + 150)) $((py + 100)) mouseup 1
        sleep 0.7
        check "dragging pans the picture with the pointer" is "$green" $((px + 150)) $((py + 100))
    fi
    read -r cx cy < <(window_centre "$win")
    xdotool key 0
    sleep 0.7
    check "0 fits the picture: red reaches far from the middle" is "$red" "$cx" $((cy + 150))
else
    check "the picture opens" false
fi
check "still running" kill -0 $pid
stop_viewer $pid
finish
