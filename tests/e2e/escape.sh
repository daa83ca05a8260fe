#!/usr/bin/env bash
# Escape closes every dialog of the program, as a user sees it: the dialog's window is gone and
# the program still runs. Every key goes where the keyboard is, as a user's keys do: the main
# window is given the focus once, at the start; each dialog must take it and give it back.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
convert -size 64x48 xc:'#ff0000' "BMP3:$work/pic.bmp"

"$KALIDROME" "$work/pic.bmp" & pid=$!
main=$(wait_window "^pic\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; stop_viewer $pid; exit 1; }
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowactivate --sync "$main"

# Keys one by one, with time for each menu to open. F10 opens the File menu; Right moves to the
# next menu, Down to its next entry.
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.4; done; }

focus_on_main() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ]; }

# escapes TITLE OPEN...: OPEN (a command) brings up the dialog TITLE; one Escape closes it. No
# title has a character that means something in a regular expression. The keys that open it go
# to the main window, which has the keyboard back from the dialog before (a loaded machine may
# take a moment to hand it over); `true` opens nothing: the dialog is already there.
escapes() {
    local title=$1; shift
    [ "$1" = true ] || check "the main window has the keyboard before \"$title\"" eventually focus_on_main
    "$@"
    if ! wait_window "^$title\$" >/dev/null; then
        check "\"$title\" opens" false
        return
    fi
    sleep 0.5
    xdotool key Escape
    check "Escape closes \"$title\"" wait_gone "^$title\$"
    check "the viewer runs on after \"$title\"" kill -0 $pid
}

escapes "About" keys alt+h a
escapes "Keyboard shortcuts" keys F1
escapes "Extention tunning" keys F10 Right Right Down Return
escapes "Collection wizard" keys F10 Right Right Down Down Return
new_collection() { keys F10 Right Right Down Down Down Right Return; }
escapes "New collection" new_collection
# A name that is taken brings a warning over the dialog: Escape closes the warning, then the
# dialog under it.
taken_name() {
    new_collection
    wait_window "^New collection\$" 10 >/dev/null && sleep 0.5 && xdotool type --delay 50 Favourites && keys Return
}
escapes "Warning" taken_name
escapes "New collection" true
escapes "Set Color Depth" keys F10 Right Down Down Return
escapes "Rotate Image" keys F10 Right Down Down Down Down Down Return
escapes "New Image Size" keys F10 Right Down Down Down Down Down Down Return
escapes "Palette Creation Type" keys F10 Right Down Down Down Down Down Down Down Return
escapes "Open" keys ctrl+o
escapes "Save As" keys ctrl+s
# JPEG (the sixth filter) asks for the quality after the name.
escapes "Set Quality" save_as "$main" "$work/out.jpg" 6
escapes "Print" keys ctrl+p
# A folder handed over by a second start cannot be opened: a box says why.
escapes "Kalidrome" "$KALIDROME" "$work"

check "the picture is still shown" window_title_is "pic.bmp - Kalidrome" 1
stop_viewer $pid
finish
