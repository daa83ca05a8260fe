#!/usr/bin/env bash
# The main window resized to tiny sizes, the picture fitted and at actual size: nothing from the
# toolkit on stderr at any size, and grown back the window draws the picture again as it should.
# Without a window manager another program may make the window as small as it likes; with one,
# the manager keeps it to the least size the window asks for.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

# 320 x 240: red on the left, blue on the right. At actual size it spans 160 pixels each side of
# the middle of a 700-pixel window; fitted, more than 300.
convert -size 160x240 xc:'#ff0000' xc:'#0000ff' +append "BMP3:$work/halves.bmp"
red='^(2[3-5][0-9]),([0-9]|[1-2][0-9]),([0-9]|[1-2][0-9])$'
blue='^([0-9]|[1-2][0-9]),([0-9]|[1-2][0-9]),(2[3-5][0-9])$'
white='^255,255,255$'
# beside COLOUR_REGEX DX: the pixel DX right of the middle of the window (wherever it is now).
beside() {
    local cx cy
    read -r cx cy < <(window_centre "$main")
    [[ "$(pixel_at $((cx + $2)) "$cy")" =~ $1 ]]
}
sizes="1x1 2x2 10x8 1x90 120x1 20x15 40x30 60x40 80x60 100x75 120x90"

"$KALIDROME" "$work/halves.bmp" 2>"$work/stderr" & pid=$!
main=$(wait_window "^halves\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; stop_viewer $pid; exit 1; }
sleep 1

# For each mode (the key that shows it): the sizes one after the other, then back to 700 x 560,
# where the checks look at the pixels each side of the middle of the window.
for mode in "0 fitted" "1 actual"; do
    key=${mode%% *} name=${mode#* }
    xdotool windowsize "$main" 700 560
    sleep 0.5
    xdotool windowfocus --sync "$main" key "$key"
    for size in $sizes; do
        xdotool windowsize "$main" "${size%x*}" "${size#*x}"
        sleep 0.25
    done
    xdotool windowsize "$main" 700 560
    if [ "$name" = fitted ]; then
        check "$name: grown back, the fitted picture reaches far left (red)" eventually beside "$red" -250
        check "$name: and far right (blue)" eventually beside "$blue" 250
    else
        check "$name: grown back, red left of the middle" eventually beside "$red" -80
        check "$name: blue right of it" eventually beside "$blue" 80
        check "$name: white beside the picture" eventually beside "$white" -250
    fi
done

check "still running" kill -0 $pid
stop_viewer $pid
check "nothing from the toolkit on stderr at any size" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
