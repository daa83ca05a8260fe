#!/usr/bin/env bash
# Ctrl+P prints the shown picture: through GTK's "Print to File" into a PDF whose page shows it.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

convert -size 64x48 xc:'#ff0000' "$work/pic.bmp"
# "Print to File" writes output.pdf into the current folder.
(cd "$work" && exec "$KALIDROME" "$work/pic.bmp") & pid=$!
if main=$(wait_window "^pic\\.bmp - Kalidrome\$"); then
    sleep 0.5
    xdotool windowfocus --sync "$main" key ctrl+p
    if dialog=$(wait_window "^Print\$"); then
        sleep 1
        eval "$(xdotool getwindowgeometry --shell "$dialog")"
        xdotool mousemove $((X + 80)) $((Y + 85)) click 1  # the "Print to File" row
        sleep 0.5
        xdotool windowfocus --sync "$dialog" key Return
    fi
fi
for _ in $(seq 1 100); do [ -s "$work/output.pdf" ] && break; sleep 0.1; done
sleep 0.5
check "a PDF was printed" test -s "$work/output.pdf"
if pdftoppm -r 20 -png -singlefile "$work/output.pdf" "$work/page" 2>/dev/null; then
    read -r w h < <(identify -format '%w %h' "$work/page.png")
    middle=$(convert "$work/page.png" -crop "1x1+$((w / 2))+$((h / 2))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    corner=$(convert "$work/page.png" -crop "1x1+0+0" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    check "the picture in the middle of the page (got $middle)" test "$middle" = "#FF0000"
    check "paper around it (got $corner)" test "$corner" = "#FFFFFF"
else
    failures=$((failures + 1)); echo "FAIL: the PDF does not render" >&2
fi
check "still running" kill -0 $pid
stop_viewer $pid
finish
