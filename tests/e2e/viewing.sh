#!/usr/bin/env bash
# Viewing: a picture named on the command line is shown centred on white, and fitted to the
# window on "Image to frame"; a broken file leaves the view white.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

convert -size 120x80 xc:'#ff0000' "$work/pic.jpg"
"$KALIDROME" "$work/pic.jpg" & pid=$!
check "title of the picture" window_title_is "pic.jpg - Kalidrome"
if win=$(wait_window "^pic\\.jpg - Kalidrome\$"); then
    sleep 1
    read -r cx cy < <(window_centre "$win")
    centre=$(pixel_at "$cx" "$cy")
    check "picture's pixels in the middle (got $centre)" \
        bash -c '[[ "$1" =~ ^(2[3-5][0-9]),([0-9]|[1-2][0-9]),([0-9]|[1-2][0-9])$ ]]' _ "$centre"
    margin=$(pixel_at "$((cx - 150))" "$cy")
    check "white margin beside it (got $margin)" test "$margin" = "255,255,255"

    # Operations, "Image to frame": the picture grows to fill the view.
    xdotool windowfocus --sync "$win" key alt+o
    sleep 0.7
    xdotool key Return
    sleep 1
    fitted=$(pixel_at "$((cx - 150))" "$cy")
    check "fitted to the window (got $fitted)" \
        bash -c '[[ "$1" =~ ^(2[3-5][0-9]),([0-9]|[1-2][0-9]),([0-9]|[1-2][0-9])$ ]]' _ "$fitted"
fi
stop_viewer $pid

printf 'JFIF? no: broken' > "$work/broken.jpg"
"$KALIDROME" "$work/broken.jpg" & pid=$!
check "a broken file still becomes the document" window_title_is "broken.jpg - Kalidrome"
if win=$(wait_window "^broken\\.jpg - Kalidrome\$"); then
    sleep 1
    read -r cx cy < <(window_centre "$win")
    check "nothing drawn for it" test "$(pixel_at "$cx" "$cy")" = "255,255,255"
fi
check "still running after the failed load" kill -0 $pid
stop_viewer $pid

finish
