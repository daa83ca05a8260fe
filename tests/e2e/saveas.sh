#!/usr/bin/env bash
# Save As through the GTK dialog: the chosen filter decides the format and extension, JPEG asks
# for the quality, and a save that cannot be done is reported and loses nothing.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
mkdir -p "$work/out"

# The quality dialog a save into $1 asks with, confirmed untouched.
confirm_quality() {
    if quality=$(wait_window "^Set Quality\$"); then
        passes=$((passes + 1))
        xdotool windowfocus --sync "$quality" key Return
    else
        failures=$((failures + 1)); echo "FAIL: no quality dialog for $1" >&2
    fi
}

convert -size 120x80 xc:'#ff0000' "$work/cat.bmp"
"$KALIDROME" "$work/cat.bmp" & pid=$!
main=$(wait_window "^cat\\.bmp - Kalidrome\$")

# GIF (third filter): cat.bmp becomes cat.gif, the caption names the file written.
save_as "$main" "$work/out/cat.bmp" 3
check "caption CAT.GIF" window_title_is "CAT.GIF"
check "a GIF was written as cat.gif" bash -c '[ "$(identify -format %m "$1" 2>/dev/null)" = GIF ]' _ "$work/out/cat.gif"
check "nothing written under the typed name" test ! -e "$work/out/cat.bmp"

# JPEG (sixth filter): the quality dialog, confirmed untouched, gives quality 50.
save_as "$main" "$work/out/photo" 6
confirm_quality JPEG
check "caption PHOTO.JPG" window_title_is "PHOTO.JPG"
check "JPEG at quality 50" bash -c '[ "$(identify -format %m:%Q "$1" 2>/dev/null)" = JPEG:50 ]' _ "$work/out/photo.jpg"

# WebP (ninth filter) asks for the quality as JPEG does: confirmed untouched, a lossy file.
save_as "$main" "$work/out/web" 9
confirm_quality WebP
check "caption WEB.WEBP" window_title_is "WEB.WEBP"
check "a lossy WebP" bash -c 'webpinfo "$1" 2>/dev/null | grep -q "Format: Lossy"' _ "$work/out/web.webp"
check "the WebP's red" bash -c '[ "$(dwebp -quiet "$1" -ppm -o - | convert - -format "%[fx:p{60,40}.r>0.94&&p{60,40}.g<0.06]" info:)" = 1 ]' _ "$work/out/web.webp"

# The name changes to one that is taken (here by a folder): asked first, then the failure is
# reported and the folder is untouched.
mkdir -p "$work/out/taken.tif/inside"
save_as "$main" "$work/out/taken.png" 7
if ask=$(wait_window "^Kalidrome\$"); then
    passes=$((passes + 1))
    xdotool windowfocus --sync "$ask" key Return  # the default is No: nothing happens
else
    failures=$((failures + 1)); echo "FAIL: not asked before replacing" >&2
fi
sleep 0.5
check "declined: the folder stays" test -d "$work/out/taken.tif/inside"
save_as "$main" "$work/out/taken.png" 7
if ask=$(wait_window "^Kalidrome\$"); then
    xdotool windowfocus --sync "$ask" key alt+y
    sleep 0.5
fi
if report=$(wait_window "^Kalidrome\$" 5); then
    passes=$((passes + 1))
    xdotool windowfocus --sync "$report" key Return
else
    failures=$((failures + 1)); echo "FAIL: the failed save was not reported" >&2
fi
check "the folder in the way is untouched" test -d "$work/out/taken.tif/inside"
check "no temporary file left" bash -c '! ls -A "$1" | grep -q saving' _ "$work/out"
check "still running" kill -0 $pid

# Changed and saved under another name, the original opens again from its own file, by a later
# start as by Open.
centre_is() {  # centre_is #RRGGBB: the colour at the middle of the window
    [ "$(import -window "$main" -gravity Center -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = "$1" ]
}
convert -size 120x80 xc:'#ff0000' "$work/z.bmp"
env -u DISPLAY "$KALIDROME" "$work/z.bmp"
window_title_is "z.bmp - Kalidrome"
xdotool windowfocus --sync "$main" key alt+o
sleep 0.7
xdotool key Down Down Down Return  # Invert
check "inverted on screen" eventually centre_is "#00FFFF"
save_as "$main" "$work/out/z2.bmp" 1
check "caption Z2.BMP" window_title_is "Z2.BMP"
check "the inverted picture was written" bash -c '[ "$(convert "$1" -format "%[hex:p{60,40}]" info:)" = 00FFFF ]' _ "$work/out/z2.bmp"
env -u DISPLAY "$KALIDROME" "$work/z.bmp"
check "the original opens again" window_title_is "z.bmp - Kalidrome" 5
check "from its own file" eventually centre_is "#FF0000"
open_typed "$main" "$work/out/z2.bmp"
check "the saved file opens by Open" window_title_is "z2.bmp - Kalidrome" 5
check "as it was written" eventually centre_is "#00FFFF"
stop_viewer $pid
finish
