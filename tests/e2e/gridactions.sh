#!/usr/bin/env bash
# The file commands in the folder's grid act on the selected cell: Delete moves its file to the
# Trash (files/ and info/) and the cell goes, the selection staying at its place; Ctrl+Z right
# after brings it back into the grid; Shift+Delete deletes for good; F2 renames and the cell
# follows; Move to... (File menu) drops the cell, Copy to... (the cell's menu) leaves the grid as
# it is. The cell's menu holds the file's commands, not the picture's; the Operations menu is
# greyed while the grid hides the picture. Back from a grid where the shown file went, the
# selection shows.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gridlib.sh"
decide_file_types

dir=$work/trip
dest=$work/dest
trash=$XDG_DATA_HOME/Trash
mkdir -p "$dir" "$dest"
for i in 1 2 3 4 5 6 7; do convert -size 160x120 "xc:$(colour "$i")" -type truecolor "bmp3:$dir/p$i.bmp"; done
cp "$dir/p3.bmp" "$work/p3-original.bmp"

# The grid shows the thumbnails (128 x 96) of exactly these pictures among the seven.
grid_shows() {  # grid_shows "N..."
    shot grid
    local i
    for i in 1 2 3 4 5 6 7; do
        if [[ " $1 " == *" $i "* ]]; then
            [ "$(pixels_of grid "$i")" -gt 9000 ] || return 1
        else
            [ "$(pixels_of grid "$i")" -eq 0 ] || return 1
        fi
    done
}
picture_shown() { shot picture && [ "$(pixels_of picture "$1")" -gt 15000 ]; }  # picture_shown N
key() { xdotool windowfocus --sync "$win" key "$@"; sleep 0.3; }
# The middle of picture N's cell on the screen, as "X Y".
cell_of() {  # cell_of N
    shot cells
    local box bw bh bx by
    box=$(convert "$shots/cells.png" -alpha off -fill black +opaque "$(colour "$1")" -fill white \
        -opaque "$(colour "$1")" -format "%@" info:)
    read -r bw bh bx by < <(sed 's/[x+]/ /g' <<<"$box")
    eval "$(xdotool getwindowgeometry --shell "$win")"
    echo "$((X + bx + bw / 2)) $((Y + by + bh / 2))"
}
# Right-clicks picture N's cell and chooses item ITEM of its menu with the keys.
cell_menu() {  # cell_menu N ITEM
    local x y i
    read -r x y < <(cell_of "$1")
    xdotool mousemove "$x" "$y" click 3
    sleep 0.7
    for ((i = 0; i < $2; i++)); do xdotool key Down; sleep 0.1; done
    xdotool key Return
}
# The menu open on the screen, into shot NAME: the viewable override-redirect window (a menu is
# one, bare or under a window manager).
menu_shot() {  # menu_shot NAME
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xwininfo -id "$id" | grep -q "Map State: IsViewable" || continue
        xwininfo -id "$id" | grep -q "Override Redirect State: yes" || continue
        import -window "$id" "$shots/$1.png" && return 0
    done
    return 1
}
# How many dark (text) pixels the menu that opens with ALT_KEY holds; -1 when none opened.
menu_ink() {  # menu_ink ALT_KEY NAME
    xdotool windowfocus --sync "$win" key "$1"
    sleep 0.8
    if menu_shot "menu-$2"; then
        convert "$shots/menu-$2.png" -colorspace gray -threshold 35% -negate -format "%[fx:mean*w*h]" info: |
            awk '{ printf "%d\n", $1 }'
    else
        echo -1
    fi
    xdotool key Escape
    sleep 0.3
}

"$KALIDROME" "$dir/p2.bmp" 2>"$work/stderr.txt" & pid=$!
if win=$(wait_window "^p2\\.bmp - Kalidrome\$"); then
    sleep 1
    check "the picture shows" eventually picture_shown 2
    ink_picture=$(menu_ink alt+o picture)
    key Return
    check "Enter shows the grid" eventually grid_shows "1 2 3 4 5 6 7"

    # Operations: the same menu, its items greyed (far less dark text).
    ink_grid=$(menu_ink alt+o grid)
    check "the Operations menu is greyed in the grid ($ink_grid dark pixels against $ink_picture)" \
        test "$ink_grid" -ge 0 -a $((ink_grid * 3)) -lt "$ink_picture"

    key Right Delete
    check "Delete: the selected file left its folder" eventually test ! -e "$dir/p3.bmp"
    check "and is in the Trash's files/" cmp -s "$trash/files/p3.bmp" "$work/p3-original.bmp"
    check "its record names where it stood" grep -qx "Path=$dir/p3.bmp" "$trash/info/p3.bmp.trashinfo"
    check "its cell went" eventually grid_shows "1 2 4 5 6 7"
    check "the shown picture stays" window_title_is "p2.bmp - Kalidrome" 1
    key ctrl+z
    check "Ctrl+Z puts the file back" eventually cmp -s "$dir/p3.bmp" "$work/p3-original.bmp"
    check "out of the Trash" eventually test ! -e "$trash/files/p3.bmp" -a ! -e "$trash/info/p3.bmp.trashinfo"
    check "and its cell back into the grid" eventually grid_shows "1 2 3 4 5 6 7"
    key Delete
    check "Delete again (the cell put back is selected)" eventually grid_shows "1 2 4 5 6 7"
    key Return
    check "the selection stayed at its place: Enter opens p4" window_title_is "p4.bmp - Kalidrome" 10
    check "and shows it" eventually picture_shown 4

    key Return
    check "the grid again" eventually grid_shows "1 2 4 5 6 7"
    key Right F2
    if dialog=$(wait_window "^Rename\$" 10); then
        sleep 0.4
        xdotool windowfocus --sync "$dialog" type --delay 5 "zz"
        xdotool key Return
        wait_gone "^Rename\$"
    fi
    check "F2 renames the selected file" eventually test -e "$dir/zz.bmp" -a ! -e "$dir/p5.bmp"
    check "the cell follows it" eventually grid_shows "1 2 4 5 6 7"
    key Return
    check "the renamed cell stays selected, now the last" window_title_is "zz.bmp - Kalidrome" 10
    check "and shows it" eventually picture_shown 5

    key Return
    check "the grid once more" eventually grid_shows "1 2 4 5 6 7"
    # File, Move to...: Save As is greyed and passed over by the keys, so it is the 7th item.
    key Home
    menu_item "$win" alt+f 7
    choose_folder_in "Move to folder" "$dest" && wait_gone "^Move to folder\$"
    check "Move to moves the selected file" eventually test -e "$dest/p1.bmp" -a ! -e "$dir/p1.bmp"
    check "and its cell goes" eventually grid_shows "2 4 6 7 5"
    check "the shown picture stays" window_title_is "zz.bmp - Kalidrome" 1

    # The cell's menu: Open, Rename, Delete, Copy to... (the fourth).
    cell_menu 6 4
    choose_folder_in "Copy to folder" "$dest" && wait_gone "^Copy to folder\$"
    check "Copy to from the cell's menu copies its file" eventually cmp -s "$dest/p6.bmp" "$dir/p6.bmp"
    check "and leaves the grid as it is" eventually grid_shows "2 4 5 6 7"

    read -r x y < <(cell_of 7)
    xdotool mousemove "$x" "$y" click 3
    sleep 0.8
    menu_shot menu-cell
    text=$(convert "$shots/menu-cell.png" -resize 200% -colorspace gray png:- | tesseract - - 2>/dev/null | tr '\n' ' ')
    check "the cell's menu holds the file's commands (OCR: $text)" \
        bash -c "grep -q 'Open' <<<'$text' && grep -q 'Rename' <<<'$text' && grep -q 'Properties' <<<'$text'"
    check "and none on the picture's pixels" bash -c "! grep -qiE 'clipboard|wallpaper|favourites' <<<'$text'"
    xdotool key Escape
    sleep 0.3
    cell_menu 7 1
    check "its Open opens the picture" window_title_is "p7.bmp - Kalidrome" 10
    check "and shows it" eventually picture_shown 7

    key Return
    check "the grid for Shift+Delete" eventually grid_shows "2 4 5 6 7"
    key Home shift+Delete
    if ask=$(wait_window "^Kalidrome\$" 10); then
        sleep 0.3
        xdotool windowfocus --sync "$ask" key alt+y
        wait_gone "^Kalidrome\$"
    fi
    check "Shift+Delete deletes the selected file for good" eventually test ! -e "$dir/p2.bmp" -a ! -e "$trash/files/p2.bmp"
    check "and its cell goes" eventually grid_shows "4 5 6 7"
    key Escape
    check "Escape goes back to the picture" eventually picture_shown 7
    check "whose commands are on again" test "$(menu_ink alt+o back)" -ge $((ink_picture * 2 / 3))

    # The shown picture's own file deleted in the grid: back from it, the selection shows.
    key Return
    check "the grid, the shown p7 selected" eventually grid_shows "4 5 6 7"
    key Delete
    check "p7 goes to the Trash" eventually grid_shows "4 5 6"
    key Escape
    check "Escape shows the selection in its place" window_title_is "zz.bmp - Kalidrome" 10
    check "and its picture" eventually picture_shown 5
else
    check "the picture opens" false
fi
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr: $(head -c 300 "$work/stderr.txt")" test ! -s "$work/stderr.txt"
finish
