#!/usr/bin/env bash
# Delete moves the shown file to the home Trash (its files/ and info/ entries), shows the folder's
# next picture (the previous at the end, "Zero" when none is left), and Ctrl+Z right after puts it
# back, unless a file now stands there. Shift+Delete asks, then deletes for good. The recent
# files forget a file that went.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

dir=$work/pics
trash=$XDG_DATA_HOME/Trash
mkdir -p "$dir"
convert -size 300x200 xc:'#ff0000' "$dir/a.bmp"
convert -size 300x200 xc:'#00ff00' "$dir/b.bmp"
convert -size 300x200 xc:'#0000ff' "$dir/c.bmp"
cp "$dir/b.bmp" "$work/b-original.bmp"

centre_is() { window_centre_is "$main" "$1"; }
shows() {  # shows TITLE RGB: the caption, and the window's middle in the picture's colour
    window_title_is "$1 - Kalidrome" 10 || return 1
    eventually centre_is "$2"
}
key() { xdotool windowfocus --sync "$main" key "$1"; }
recent_lists() { grep -q "^File[0-9]=$1\$" "$ini"; }

"$KALIDROME" "$dir/b.bmp" 2>"$work/stderr" & pid=$!
main=$(wait_window "^b\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1
check "b shown green" shows b.bmp 0,255,0
check "b is a recent file" recent_lists "$dir/b.bmp"

key Delete
check "Delete shows the next picture" shows c.bmp 0,0,255
check "b left its folder" test ! -e "$dir/b.bmp"
check "only b went" test -e "$dir/a.bmp" -a -e "$dir/c.bmp"
check "b is in the Trash's files/" cmp -s "$trash/files/b.bmp" "$work/b-original.bmp"
check "its record names where it stood" grep -qx "Path=$dir/b.bmp" "$trash/info/b.bmp.trashinfo"
check "its record has the deletion date" grep -q "^DeletionDate=20[0-9][0-9]-" "$trash/info/b.bmp.trashinfo"
check "the recent files forgot b" bash -c "! grep -q '=$dir/b.bmp\$' '$ini'"

key ctrl+z
check "Ctrl+Z shows b again" shows b.bmp 0,255,0
check "b is back, whole" cmp -s "$dir/b.bmp" "$work/b-original.bmp"
check "the Trash's entries went" test ! -e "$trash/files/b.bmp" -a ! -e "$trash/info/b.bmp.trashinfo"

# A file that took b's place meanwhile is not replaced: the undo is refused with the reason.
key Delete
check "Delete again" shows c.bmp 0,0,255
convert -size 300x200 xc:'#ffff00' "$dir/b.bmp"
cp "$dir/b.bmp" "$work/b-new.bmp"
key ctrl+z
if box=$(wait_window "^Kalidrome\$" 10); then
    import -window "$box" "$work/refused.png"
    text=$(convert "$work/refused.png" -resize 300% -colorspace gray png:- | tesseract - - 2>/dev/null | tr '\n' ' ')
    check "the box says a file stands there" grep -q "a file now stands there" <<<"$text"
    xdotool windowfocus --sync "$box" key Return
    wait_gone "^Kalidrome\$"
else
    check "a box refuses the undo" false
fi
check "the new b is kept" cmp -s "$dir/b.bmp" "$work/b-new.bmp"
check "the old b stays in the Trash" cmp -s "$trash/files/b.bmp" "$work/b-original.bmp"
check "still showing c" shows c.bmp 0,0,255

# c is the folder's last: Delete shows the previous one.
key Delete
check "at the end Delete shows the previous picture" shows b.bmp 255,255,0
check "c is in the Trash" test -e "$trash/files/c.bmp" -a ! -e "$dir/c.bmp"

# Shift+Delete asks first; No keeps the file, Yes deletes it for good.
key shift+Delete
if ask=$(wait_window "^Kalidrome\$" 10); then
    sleep 0.3
    xdotool windowfocus --sync "$ask" key alt+n
    wait_gone "^Kalidrome\$"
fi
check "No keeps the file" test -e "$dir/b.bmp"
check "and shows it" shows b.bmp 255,255,0
key shift+Delete
if ask=$(wait_window "^Kalidrome\$" 10); then
    sleep 0.3
    xdotool windowfocus --sync "$ask" key alt+y
fi
check "Yes: the next picture shows" shows a.bmp 255,0,0
check "b is gone" test ! -e "$dir/b.bmp"
check "and not in the Trash" bash -c "! ls '$trash/files' | grep -q '^b\\.bmp\\.'"
key ctrl+z
sleep 1
check "no undo brings it back" test ! -e "$dir/b.bmp"

# The last picture of the folder: nothing is left to show.
key Delete
check "the last one gone: Zero" window_title_is "Zero - Kalidrome" 10
check "the window shows no picture" eventually centre_is 255,255,255
key ctrl+z
check "Ctrl+Z from Zero brings it back" shows a.bmp 255,0,0
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
