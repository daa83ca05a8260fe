#!/usr/bin/env bash
# Folder keys: from the second of five pictures, Right, Right, Left and then End, Right step
# through the folder (a file that is no picture and a subfolder are passed over); the title
# follows each step and stays on the last picture at the end. Home goes back to the first.
# F1 shows the keyboard help.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

dir=$work/folder
mkdir -p "$dir/sub.jpg"
convert -size 60x40 xc:'#ff0000' "$dir/a1.jpg"
convert -size 60x40 xc:'#00ff00' "$dir/a2.bmp"
printf 'notes, no picture' >"$dir/a2b.jpg"
convert -size 60x40 xc:'#0000ff' "$dir/A3.gif"
convert -size 60x40 xc:'#ffff00' "jpg:$dir/a4.data"
convert -size 60x40 xc:'#00ffff' "$dir/a5.tif"

"$KALIDROME" "$dir/a2.bmp" & pid=$!
if win=$(wait_window "^a2\\.bmp - Kalidrome\$"); then
    sleep 1
    press() {  # press KEY EXPECTED-TITLE
        xdotool windowfocus --sync "$win" key "$1"
        check "$1 shows $2" window_title_is "$2 - Kalidrome" 10
    }
    press Right "A3.gif"
    press Right "a4.data"
    press Left "A3.gif"
    press End "a5.tif"
    xdotool windowfocus --sync "$win" key Right
    sleep 1
    check "Right at the end stays on the last" window_title_is "a5.tif - Kalidrome" 1
    press Home "a1.jpg"
    press space "a2.bmp"
    press BackSpace "a1.jpg"
    press Next "a2.bmp"
    press Prior "a1.jpg"

    # Help, "Keyboard shortcuts" on F1; Escape closes it and the keys step again.
    xdotool windowfocus --sync "$win" key F1
    if help=$(wait_window "^Keyboard shortcuts\$" 10); then
        sleep 0.5
        xdotool windowfocus --sync "$help" key Escape
        check "Escape closes the keyboard help" wait_gone "^Keyboard shortcuts\$"
        press End "a5.tif"
    else
        check "F1 opens the keyboard help" false
    fi
else
    check "the second picture opens" false
fi
check "still running" kill -0 $pid
stop_viewer $pid
grep -q 'a2\.bmp' "$ini" && grep -q 'A3\.gif' "$ini"
check "the steps entered the recent files" test $? -eq 0

# After a step the next picture in the direction of travel is decoded at once: changed on disk
# afterwards in a way that leaves its identity (inode, size, time) as it was, it still shows as
# it was read ahead. One step back shows the picture left behind.
ahead=$work/ahead
mkdir -p "$ahead"
convert -size 200x150 xc:'#ff0000' "$ahead/1.bmp"
convert -size 200x150 xc:'#00ff00' "$ahead/2.bmp"
convert -size 200x150 xc:'#0000ff' "$ahead/3.bmp"
"$KALIDROME" "$ahead/1.bmp" & pid=$!
if win=$(wait_window "^1\.bmp - Kalidrome\$"); then
    sleep 0.5
    xdotool windowfocus --sync "$win" key Right
    check "Right to the second" window_title_is "2.bmp - Kalidrome" 10
    sleep 1.5
    touch -r "$ahead/3.bmp" "$work/time"
    convert -size 200x150 xc:'#ffff00' bmp:- >"$ahead/3.bmp"
    touch -r "$work/time" "$ahead/3.bmp"
    xdotool windowfocus --sync "$win" key Right
    check "Right to the third" window_title_is "3.bmp - Kalidrome" 10
    sleep 0.5
    check "the third as read ahead" test "$(pixel_at $(window_centre "$win"))" = "0,0,255"
else
    check "the first picture opens" false
fi
stop_viewer $pid
finish
