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
finish
