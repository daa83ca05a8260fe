#!/usr/bin/env bash
# JPEG XL and SVG in the window: a JPEG XL named on the command line shows its colour; Right
# steps to the SVG beside it (the folder keys know both by their content), drawn at its size with
# its clear half over the checkerboard.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

dir=$work/formats
mkdir -p "$dir"
convert -size 120x80 xc:'#00c000' -define png:exclude-chunks=gAMA,cHRM "$work/green.png"
cjxl --quiet -d 0 "$work/green.png" "$dir/a.jxl"
printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">' \
    '<rect width="60" height="80" fill="#0000e0"/></svg>' >"$dir/b.svg"

# colour_near X Y R G B: the screen pixel is that colour, give or take a little.
colour_near() {
    local got r g b
    got=$(pixel_at "$1" "$2")
    IFS=, read -r r g b <<<"$got"
    [ -n "$b" ] && [ $((r - $3)) -le 8 ] && [ $(($3 - r)) -le 8 ] && [ $((g - $4)) -le 8 ] && [ $(($4 - g)) -le 8 ] &&
        [ $((b - $5)) -le 8 ] && [ $(($5 - b)) -le 8 ]
}
# checkerboard X Y: the clear half shows the checkerboard's greys, neither the drawing's blue nor
# the margin's white throughout: two pixels a square apart differ.
checkerboard() {
    local a b
    a=$(pixel_at "$1" "$2")
    for dx in 4 8 12 16; do
        b=$(pixel_at "$(($1 + dx))" "$2")
        [ "$a" != "$b" ] && [ "${a##*,}" != 224 ] && return 0
    done
    return 1
}

"$KALIDROME" "$dir/a.jxl" & pid=$!
if win=$(wait_window "^a\\.jxl - Kalidrome\$"); then
    read -r cx cy < <(window_centre "$win")
    check "the JPEG XL's green in the middle (got $(pixel_at "$cx" "$cy"))" eventually colour_near "$cx" "$cy" 0 192 0
    xdotool windowfocus --sync "$win" key Right
    check "Right shows the SVG beside it" window_title_is "b.svg - Kalidrome" 10
    check "the SVG's blue half (got $(pixel_at "$((cx - 30))" "$cy"))" eventually colour_near "$((cx - 30))" "$cy" 0 0 224
    check "its clear half over the checkerboard" eventually checkerboard "$((cx + 10))" "$cy"
    check "white beyond the drawing (got $(pixel_at "$((cx + 100))" "$cy"))" eventually colour_near "$((cx + 100))" "$cy" 255 255 255
    xdotool windowfocus --sync "$win" key Left
    check "Left goes back to the JPEG XL" window_title_is "a.jxl - Kalidrome" 10
fi
check "still running" kill -0 $pid
stop_viewer $pid

finish
