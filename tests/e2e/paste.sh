#!/usr/bin/env bash
# Ctrl+V: a picture another program put on the clipboard (xclip, as PNG or as BMP, whole or as a
# bare DIB) shows as "Pasted picture", a picture of no file that the folder keys do not step
# from and that Save As writes. A clipboard with no picture, or one that cannot be read, says so
# in the status bar and the shown picture stays.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
mkdir -p "$work/out"

key() { xdotool windowfocus --sync "$main" key "$1"; }
# The colours 60 pixels up and left of the window's middle, and as far down and right of it.
middle() {
    read -r x y < <(window_centre "$main")
    echo "$(pixel_at $((x - 60)) $((y - 60))) $(pixel_at $((x + 60)) $((y + 60)))"
}
middle_is() { test "$(middle)" = "$1"; }
# The status bar's message pane as tesseract reads it (enlarged three times) holds TEXT.
message_says() {  # message_says TEXT
    local x y w h
    read -r x y w h < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
    import -window root -crop "$((w * 3 / 5))x24+$x+$((y + h - 24))" +repage -resize 300% "$work/pane.png" &&
        grep -qF "$1" <<<"$(tesseract "$work/pane.png" - --psm 6 2>/dev/null)"
}
offer() {  # offer TYPE FILE: the clipboard holds FILE as TYPE, from another program
    xclip -selection clipboard -t "$1" -i "$2"
}

# Red on the left, blue on the right; the pasted pictures green and yellow, then grey and magenta.
convert -size 150x200 xc:'#ff0000' -size 150x200 xc:'#0000ff' +append "BMP3:$work/p.bmp"
convert -size 160x210 xc:'#00ff00' -size 160x210 xc:'#ffff00' +append "$work/green.png"
convert -size 150x200 xc:'#808080' -size 150x200 xc:'#ff00ff' +append "BMP3:$work/grey.bmp"
tail -c +15 "$work/grey.bmp" >"$work/grey.dib"
printf 'not a picture at all' >"$work/broken.png"
cp "$work/p.bmp" "$work/q.bmp"

"$KALIDROME" "$work/p.bmp" 2>"$work/stderr" & pid=$!
main=$(wait_window "^p\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
check "the file shows" eventually middle_is "255,0,0 0,0,255"

printf 'only words' | xclip -selection clipboard
key ctrl+v
check "no picture on the clipboard: said so" eventually message_says "Nothing to paste"
check "no picture: the file still shows" middle_is "255,0,0 0,0,255"
check "no picture: the title stays" window_title_is "p.bmp - Kalidrome" 1

offer image/png "$work/green.png"
key ctrl+v
check "PNG: the title names the pasted picture" window_title_is "Pasted picture - Kalidrome" 10
check "PNG: the window shows it" eventually middle_is "0,255,0 255,255,0"
check "PNG: the status bar says it is not saved" eventually message_says "not saved"

offer image/png "$work/broken.png"
key ctrl+v
check "unreadable bytes: said so" eventually message_says "could not be read"
check "unreadable bytes: the pasted picture stays" middle_is "0,255,0 255,255,0"
check "unreadable bytes: the title stays" window_title_is "Pasted picture - Kalidrome" 1

key Right
sleep 0.5
check "the folder keys have no folder for it" window_title_is "Pasted picture - Kalidrome" 1

save_as "$main" "$work/out/pasted.png" 8
check "Save As: caption" window_title_is "PASTED.PNG" 10
check "Save As writes the pasted picture" \
    test "$(compare -metric AE "$work/out/pasted.png" "$work/green.png" null: 2>&1)" = 0

offer image/bmp "$work/grey.bmp"
key shift+Insert
check "BMP: shown" eventually middle_is "128,128,128 255,0,255"
check "BMP: pasted picture" window_title_is "Pasted picture - Kalidrome" 10

open_typed "$main" "$work/q.bmp"
check "another file opens without a question" window_title_is "q.bmp - Kalidrome" 10
check "and shows" eventually middle_is "255,0,0 0,0,255"

offer image/bmp "$work/grey.dib"
key ctrl+v
check "a bare DIB: shown" eventually middle_is "128,128,128 255,0,255"

check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
