#!/usr/bin/env bash
# Copy to... and Move to...: the file goes into the folder chosen, by the collection transfers'
# rules (a taken name gets a number, nothing is replaced, the name's case is kept), across file
# systems too; a moved file stays shown where it is now, with its shortcuts following, and Ctrl+Z
# moves it back; a folder that cannot take it is reported and the file stays whole.
set -u
KALIDROME=$1
MAKE_SHORTCUT=$2
. "$(dirname "$0")/lib.sh"
decide_file_types

dir=$work/pics
dest=$work/dest
favourites=$XDG_DATA_HOME/kalidrome/RootDir/Collection/Favourites
mkdir -p "$dir" "$dest" "$favourites"
convert -size 300x200 xc:'#ff0000' "$dir/Cat.BMP"
convert -size 30x20 xc:'#000000' "$dest/Cat.BMP"
cp "$dir/Cat.BMP" "$work/cat-original.bmp"
cp "$dest/Cat.BMP" "$work/taken.bmp"
"$MAKE_SHORTCUT" "$dir/Cat.BMP" "$favourites/Cat.BMP.lnk"
# Another file system, when the machine has one at hand.
other=$(mktemp -d /dev/shm/kalidrome-test.XXXXXX 2>/dev/null) || other=
trap '[ -n "$other" ] && rm -rf "$other"' EXIT

link_target() { lnkinfo "$1" 2>/dev/null | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p'; }
caption_now() { test "$(xdotool getwindowname "$main")" = "$1 - Kalidrome"; }
centre_is() { window_centre_is "$main" "$1"; }
# File menu item N (7 "Copy to...", 8 "Move to..."), then the folder typed into the chooser.
transfer() {  # transfer N TITLE FOLDER
    menu_item "$main" alt+f "$1"
    choose_folder_in "$2" "$3" && wait_gone "^$2\$"
}

"$KALIDROME" "$dir/Cat.BMP" 2>"$work/stderr" & pid=$!
main=$(wait_window "^Cat\\.BMP - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1

transfer 7 "Copy to folder" "$dest"
check "Copy to: a taken name gets a number, case kept" eventually cmp -s "$dest/Cat (2).BMP" "$work/cat-original.bmp"
check "the file there is not replaced" cmp -s "$dest/Cat.BMP" "$work/taken.bmp"
check "the source stays" cmp -s "$dir/Cat.BMP" "$work/cat-original.bmp"
check "no temporary file is left" test "$(ls -A "$dest" | wc -l)" -eq 2
check "the caption stays" caption_now Cat.BMP

# Nothing can be written into /proc: said so, the file stays whole.
transfer 8 "Move to folder" /proc
if box=$(wait_window "^Kalidrome\$" 10); then
    sleep 0.3
    xdotool windowfocus --sync "$box" key Return
    wait_gone "^Kalidrome\$"
else
    check "a failed move is reported" false
fi
check "a failed move leaves the file whole" cmp -s "$dir/Cat.BMP" "$work/cat-original.bmp"

target=${other:-$dest}
transfer 8 "Move to folder" "$target"
moved=$target/Cat.BMP
[ "$target" = "$dest" ] && moved="$dest/Cat (3).BMP"
check "Move to: the file arrives whole" eventually cmp -s "$moved" "$work/cat-original.bmp"
check "and leaves its folder" test ! -e "$dir/Cat.BMP"
# Drawn again once the folder chooser has gone and the window thread is back in its loop.
check "it stays shown" eventually centre_is 255,0,0
check "the favourites entry follows" test "$(link_target "$favourites/Cat.BMP.lnk")" = "$moved"
check "the recent files follow" grep -qx "File1=$moved" "$ini"

xdotool windowfocus --sync "$main" key ctrl+z
check "Ctrl+Z moves it back" eventually cmp -s "$dir/Cat.BMP" "$work/cat-original.bmp"
check "and from where it went" test ! -e "$moved"
follows_back() { test "$(link_target "$favourites/Cat.BMP.lnk")" = "$dir/Cat.BMP"; }
check "the entry follows it back" eventually follows_back
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
