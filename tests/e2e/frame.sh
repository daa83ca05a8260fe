#!/usr/bin/env bash
# The main window right after start, as the screen shows it: the toolbar with our own pictures,
# no Next or Pause yet, the collection controls, and "Ready" in the status bar's message pane.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
decide_file_types
mkdir -p "$shots"

# Fill colours of our toolbar pictures (src/resources/Artwork.cpp).
scan_folder="rgb(232,184,48)"
next_arrow="rgb(30,100,200)"
pause_bars="rgb(180,40,30)"
collection_star="rgb(232,168,0)"

pixels_of() {  # pixels_of IMAGE COLOUR: how many pixels have exactly that colour
    convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:round(mean*w*h)]" info:
}
has_colour() { [ "$(pixels_of "$1" "$2")" -gt 0 ]; }
lacks_colour() { [ "$(pixels_of "$1" "$2")" -eq 0 ]; }

# Bounding box ("WxH+X+Y") of the dark (text) pixels of an image, "0x0+0+0" when there are none.
dark_box() {
    convert "$1" -alpha off -colorspace gray -threshold 45% -negate -format "%@" info:
}
right_edge() {  # right_edge BOX: the column just right of the box
    local w=${1%%x*} x=${1#*+}; x=${x%%+*}
    echo $((x + w))
}

"$KALIDROME" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"  # X Y WIDTH HEIGHT
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shots/start.png"

check "toolbar shows the Scan and play picture" has_colour "$shots/start.png" "$scan_folder"
check "toolbar shows the Collection button" has_colour "$shots/start.png" "$collection_star"
check "Next is not visible" lacks_colour "$shots/start.png" "$next_arrow"
check "Pause is not visible" lacks_colour "$shots/start.png" "$pause_bars"

# The toolbar row: where the Scan and play picture is.
row=$(convert "$shots/start.png" -alpha off -fill black +opaque "$scan_folder" -fill white -opaque "$scan_folder" \
      -format "%@" info:)
row_y=${row#*+*+}
row_y=$((row_y + 5))

# Message pane: the left part of the bottom line.
pane() {  # pane OUTPUT: screenshot of the message pane
    import -window root -crop "300x20+$X+$((Y + HEIGHT - 21))" "$1"
}
pane "$shots/idle.png"
idle=$(dark_box "$shots/idle.png")
check "message pane shows a short text (Ready) at idle: $idle" \
    test "$idle" != "0x0+0+0" -a "$(right_edge "$idle")" -lt 60

# Over the Open button the pane shows its prompt, and "Ready" again once the pointer leaves.
xdotool mousemove $((X + 22)) $((Y + row_y))
sleep 1
pane "$shots/prompt.png"
prompt=$(dark_box "$shots/prompt.png")
check "Open's prompt in the message pane: $prompt" test "$(right_edge "$prompt")" -gt 120
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 1
pane "$shots/after.png"
check "message pane back to its idle text" \
    test "$(compare -metric AE "$shots/idle.png" "$shots/after.png" null: 2>&1)" = 0

check "still running" kill -0 $pid
stop_viewer $pid
finish
