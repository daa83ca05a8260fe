#!/usr/bin/env bash
# AVIF and HEIC: a picture of each, named on the command line, shows in the window in its own
# colour (what the screen shows, read from a screenshot), and the start prints nothing on stderr.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

# Within 24 of the colour in every channel: both files are lossy.
near() {  # near "R,G,B" R G B
    local r g b
    IFS=, read -r r g b <<<"$1"
    [ -n "$b" ] && [ $((r - $2)) -le 24 ] && [ $(($2 - r)) -le 24 ] && [ $((g - $3)) -le 24 ] &&
        [ $(($3 - g)) -le 24 ] && [ $((b - $4)) -le 24 ] && [ $(($4 - b)) -le 24 ]
}
centre_is() {  # centre_is WINDOW R G B
    local cx cy
    read -r cx cy < <(window_centre "$1")
    near "$(pixel_at "$cx" "$cy")" "$2" "$3" "$4"
}

# As true colour: heif-enc misreads the palette PNG ImageMagick writes for one colour.
convert -size 160x120 'xc:#e07020' "PNG24:$work/orange.png"
convert -size 160x120 'xc:#2060c0' "PNG24:$work/blue.png"
avifenc -s 10 "$work/orange.png" "$work/orange.avif" >/dev/null
heif-enc -q 90 -o "$work/blue.heic" "$work/blue.png" >/dev/null 2>&1
for shown in "orange.avif 224 112 32" "blue.heic 32 96 192"; do
    read -r name r g b <<<"$shown"
    "$KALIDROME" "$work/$name" 2>"$work/$name.stderr" & pid=$!
    if win=$(wait_window "^${name//./\\.} - Kalidrome\$"); then
        check "$name: its colour in the middle of the window" eventually centre_is "$win" "$r" "$g" "$b"
        read -r cx cy < <(window_centre "$win")
        check "$name: white beside it" test "$(pixel_at "$((cx - 150))" "$cy")" = "255,255,255"
    else
        check "$name: the window opens" false
    fi
    stop_viewer $pid
    check "$name: nothing on stderr" test ! -s "$work/$name.stderr"
done

finish
