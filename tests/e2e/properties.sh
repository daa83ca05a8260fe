#!/usr/bin/env bash
# Properties (Alt+Return): the file, the picture and the camera's EXIF fields of a JPEG written
# with a known camera, as the dialog shows them (read by OCR); Escape closes it.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

convert -size 320x240 xc:'#3366cc' "$work/shot.jpg"
exiftool -q -overwrite_original -Make=Kalicam -Model=K100 -ExposureTime=1/200 -FNumber=2.8 -ISO=400 \
    -FocalLength=4.2 '-DateTimeOriginal=2024:05:06 07:08:09' -GPSLatitude=48.8583701 -GPSLatitudeRef=N \
    -GPSLongitude=2.2944813 -GPSLongitudeRef=E "$work/shot.jpg"

"$KALIDROME" "$work/shot.jpg" 2>"$work/stderr" & pid=$!
main=$(wait_window "^shot\\.jpg - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$main" key alt+Return
if dialog=$(wait_window "^Properties\$" 10); then
    sleep 0.7
    import -window "$dialog" "$work/properties.png"
    text=$(convert "$work/properties.png" -resize 300% -colorspace gray png:- | tesseract - - 2>/dev/null | tr '\n' ' ')
    for expected in shot.jpg "320 x 240" JPEG Kalicam K100 "1/200" "F2.8" 400 "4.2 mm" "2024:05:06" "48.85837"; do
        check "the dialog shows $expected" grep -qF "$expected" <<<"$text"
    done
    xdotool windowfocus --sync "$dialog" key Escape
    check "Escape closes it" wait_gone "^Properties\$"
else
    check "Alt+Return opens Properties" false
fi
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
