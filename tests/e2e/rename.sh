#!/usr/bin/env bash
# Rename (F2): the dialog selects the name before its extension, refuses a name another file has
# or that cannot be a file's (saying why, the dialog staying open), and renames; the title, the
# recent files and the collections' shortcuts follow, and Ctrl+Z gives the old name back.
set -u
KALIDROME=$1
MAKE_SHORTCUT=$2
. "$(dirname "$0")/lib.sh"
decide_file_types

dir=$work/pics
collections=$XDG_DATA_HOME/kalidrome/RootDir/Collection
mkdir -p "$dir" "$collections/Favourites" "$collections/Trips/sub"
convert -size 300x200 xc:'#ff0000' "$dir/cat.bmp"
convert -size 300x200 xc:'#0000ff' "$dir/dog.bmp"
cp "$dir/cat.bmp" "$work/cat-original.bmp"
"$MAKE_SHORTCUT" "$dir/cat.bmp" "$collections/Favourites/cat.bmp.lnk"
"$MAKE_SHORTCUT" "$dir/cat.bmp" "$collections/Trips/sub/my cat.lnk"
"$MAKE_SHORTCUT" "$dir/dog.bmp" "$collections/Favourites/dog.bmp.lnk"

link_target() { lnkinfo "$1" 2>/dev/null | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p'; }
key() { xdotool windowfocus --sync "$main" key "$1"; }
# The caption, exactly (a window search ignores case).
caption_now() { test "$(xdotool getwindowname "$main")" = "$1 - Kalidrome"; }
caption_is() { eventually caption_now "$1"; }
centre_is() { window_centre_is "$main" "$1"; }
# Types NAME into the open Rename dialog (over what is selected) and presses Return.
rename_to() {  # rename_to NAME [KEEP_SELECTION]
    local dialog
    dialog=$(wait_window "^Rename\$" 10) || return 1
    sleep 0.4
    [ -n "${2:-}" ] || xdotool windowfocus --sync "$dialog" key ctrl+a
    xdotool windowfocus --sync "$dialog" type --delay 5 "$1"
    xdotool key Return
}
# The box that refuses a name says why (OCR); Return closes it and the dialog stays.
refused_because() {  # refused_because REGEX
    local box text
    box=$(wait_window "^Kalidrome\$" 10) || return 1
    sleep 0.3
    import -window "$box" "$work/box.png"
    text=$(convert "$work/box.png" -resize 300% -colorspace gray png:- | tesseract - - 2>/dev/null | tr '\n' ' ')
    xdotool windowfocus --sync "$box" key Return
    wait_gone "^Kalidrome\$"
    grep -Eq "$1" <<<"$text" || { echo "the box reads: $text" >&2; return 1; }
}

"$KALIDROME" "$dir/cat.bmp" 2>"$work/stderr" & pid=$!
main=$(wait_window "^cat\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1

key F2
# Typing replaces only the selected "cat": "dog.bmp" is taken.
rename_to dog keep
check "a taken name is refused with the reason" refused_because "there already"
rename_to "a/b.bmp"
check "a name with a slash is refused with the reason" refused_because 'cannot hold'
rename_to ".."
check "\"..\" is refused" refused_because 'folders, not files'
check "the dialog stays open" wait_window "^Rename\$" 5 >/dev/null
check "nothing was renamed" test -e "$dir/cat.bmp" -a -e "$dir/dog.bmp"
rename_to "kitty.bmp"
check "the caption follows" caption_is kitty.bmp
check "the file has the new name" cmp -s "$dir/kitty.bmp" "$work/cat-original.bmp"
check "and not the old one" test ! -e "$dir/cat.bmp"
check "dog is untouched" test -e "$dir/dog.bmp"
check "the picture still shows" eventually centre_is 255,0,0
check "the recent files follow" grep -qx "File1=$dir/kitty.bmp" "$ini"
check "the recent files forget the old name" bash -c "! grep -q '=$dir/cat.bmp\$' '$ini'"
check "the favourites entry follows, renamed" test "$(link_target "$collections/Favourites/kitty.bmp.lnk")" = "$dir/kitty.bmp"
check "its old entry went" test ! -e "$collections/Favourites/cat.bmp.lnk"
check "a shortcut of its own name follows and keeps it" \
    test "$(link_target "$collections/Trips/sub/my cat.lnk")" = "$dir/kitty.bmp"
check "another picture's shortcut is left" test "$(link_target "$collections/Favourites/dog.bmp.lnk")" = "$dir/dog.bmp"

key ctrl+z
check "Ctrl+Z: the old caption" caption_is cat.bmp
check "Ctrl+Z: the old name" cmp -s "$dir/cat.bmp" "$work/cat-original.bmp"
check "Ctrl+Z: the entry too" test "$(link_target "$collections/Favourites/cat.bmp.lnk")" = "$dir/cat.bmp"

# A change of case alone.
key F2
rename_to Cat keep
check "a change of case" caption_is Cat.bmp
check "the file took it" cmp -s "$dir/Cat.bmp" "$work/cat-original.bmp"

# Escape leaves the name as it is.
key F2
dialog=$(wait_window "^Rename\$" 10) && { sleep 0.3; xdotool windowfocus --sync "$dialog" key Escape; }
check "Escape closes the dialog" wait_gone "^Rename\$"
check "and renames nothing" test -e "$dir/Cat.bmp"
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
