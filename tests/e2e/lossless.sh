#!/usr/bin/env bash
# Save As JPEG of a JPEG only turned: the file's blocks are turned (no quality asked), as jpegtran
# turns them, counting the turn its EXIF orientation made; the EXIF stays, with Orientation 1. A
# turn that would move partial edge blocks asks first: Trim gives jpegtran's -trim, Encode again
# encodes every pixel anew.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
mkdir -p "$work/out"

tag() { exiftool -s3 -n "-$2" "$1"; }
same_pixels() { test "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0; }
turn_and_save() {  # turn_and_save NAME: Rotate (a quarter turn), then Save As JPEG
    menu_item "$main" alt+o 5
    local dialog
    dialog=$(wait_window "^Rotate Image\$" 10) || return 1
    sleep 0.3
    xdotool windowfocus --sync "$dialog" key Return
    wait_gone "^Rotate Image\$"
    sleep 0.5
    save_as "$main" "$work/out/$1" 6
}
# The question about partial blocks, answered with ALT_KEY; false when none came.
answer() {  # answer ALT_KEY
    local ask
    ask=$(wait_window "^Kalidrome\$" 10) || return 1
    sleep 0.3
    xdotool windowfocus --sync "$ask" key "$1"
}

# Starts the viewer on NAME.jpg; sets pid and main.
start_on() {  # start_on NAME
    "$KALIDROME" "$work/$1.jpg" 2>>"$work/stderr" & pid=$!
    main=$(wait_window "^$1\\.jpg - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
    sleep 1
}

convert -size 64x48 gradient:red-blue -fill yellow -draw "rectangle 4,4 20,12" -sampling-factor 2x2 -quality 90 \
    "$work/whole.jpg"
exiftool -q -overwrite_original -Make=Kalicam -Orientation=6 -n "$work/whole.jpg"
convert -size 70x50 plasma: -seed 3 -sampling-factor 2x2 -quality 90 "$work/part.jpg"

start_on whole
turn_and_save turned
check "saved under its name" window_title_is "TURNED.JPG" 10
check "no quality is asked" bash -c '! xdotool search --onlyvisible --name "^Set Quality\$" >/dev/null 2>&1'
jpegtran -rotate 180 -perfect -copy all "$work/whole.jpg" >"$work/expected.jpg"
check "the blocks turned as jpegtran turns them" same_pixels "$work/out/turned.jpg" "$work/expected.jpg"
check "the camera is kept" test "$(tag "$work/out/turned.jpg" Make)" = Kalicam
check "the orientation is 1" test "$(tag "$work/out/turned.jpg" Orientation)" = 1
stop_viewer $pid

start_on part
turn_and_save trimmed
check "partial blocks: asked" answer alt+t
check "Trim: saved" window_title_is "TRIMMED.JPG" 10
jpegtran -rotate 90 -trim -copy all "$work/part.jpg" >"$work/expected.jpg"
check "Trim gives jpegtran's -trim" eventually same_pixels "$work/out/trimmed.jpg" "$work/expected.jpg"
stop_viewer $pid

start_on part
turn_and_save again
check "partial blocks: asked again" answer alt+e
if quality=$(wait_window "^Set Quality\$" 10); then
    sleep 0.3
    xdotool windowfocus --sync "$quality" key Return
else
    check "Encode again asks the quality" false
fi
check "Encode again: saved" window_title_is "AGAIN.JPG" 10
check "every pixel is kept" eventually test "$(identify -format %wx%h "$work/out/again.jpg" 2>/dev/null)" = 50x70
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
