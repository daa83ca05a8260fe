#!/usr/bin/env bash
# Undo and Redo of the operations: Invert, Reverse and Rotate, then Ctrl+Z (and Alt+BackSpace)
# back to the picture as loaded, Ctrl+Y and Ctrl+Shift+Z forward again. At every step the window
# shows, and Ctrl+C puts on the clipboard, exactly the pixels of that step; Save As writes the
# picture as it stands.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
mkdir -p "$work/out"

# Operations menu item N (4 "Invert", 3 "Reverse", 5 "Rotate"), chosen with the keyboard.
operation() { menu_item "$main" alt+o "$1"; }
key() { xdotool windowfocus --sync "$main" key "$1"; }
# Ctrl+C, then the clipboard's PNG compared with the expected picture.
copied_is() {  # copied_is EXPECTED
    printf 'other' | xclip -selection clipboard
    key ctrl+c
    eventually bash -c "timeout 5 xclip -selection clipboard -t image/png -o >'$work/pasted.png' 2>/dev/null &&
        test \"\$(compare -metric AE '$1' '$work/pasted.png' null: 2>&1)\" = 0"
}
# The colours 60 pixels up and left of the window's middle, and as far down and right of it.
middle() {
    read -r x y < <(window_centre "$main")
    echo "$(pixel_at $((x - 60)) $((y - 60))) $(pixel_at $((x + 60)) $((y + 60)))"
}
middle_is() { test "$(middle)" = "$1"; }
step() {  # step WHAT EXPECTED LEFT,RIGHT
    check "$1: the window shows it" eventually middle_is "$3"
    check "$1: Ctrl+C copies it" copied_is "$2"
}

# Red on the left, blue on the right, a green mark at the top left: every turn and mirror tells.
convert -size 150x200 xc:'#ff0000' -size 150x200 xc:'#0000ff' +append -fill '#00ff00' \
    -draw "rectangle 5,5 40,25" "BMP3:$work/p.bmp"
convert "$work/p.bmp" -negate "$work/inverted.png"
convert "$work/inverted.png" -flop "$work/reversed.png"
convert "$work/reversed.png" -rotate 90 "$work/rotated.png"
cp "$work/p.bmp" "$work/p-original.bmp"

"$KALIDROME" "$work/p.bmp" 2>"$work/stderr" & pid=$!
main=$(wait_window "^p\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1
step "as loaded" "$work/p.bmp" "255,0,0 0,0,255"
key ctrl+z
step "Undo with nothing done" "$work/p.bmp" "255,0,0 0,0,255"

operation 4
step "Invert" "$work/inverted.png" "0,255,255 255,255,0"
operation 3
step "Reverse" "$work/reversed.png" "255,255,0 0,255,255"
operation 5
confirm=$(wait_window "^Rotate Image\$" 10) && { sleep 0.3; xdotool windowfocus --sync "$confirm" key Return; }
step "Rotate" "$work/rotated.png" "255,255,0 0,255,255"

key ctrl+z
step "Ctrl+Z takes the turn back" "$work/reversed.png" "255,255,0 0,255,255"
key alt+BackSpace
step "Alt+BackSpace takes the mirror back" "$work/inverted.png" "0,255,255 255,255,0"
key ctrl+z
step "Ctrl+Z takes the negative back" "$work/p.bmp" "255,0,0 0,0,255"
key ctrl+y
step "Ctrl+Y inverts again" "$work/inverted.png" "0,255,255 255,255,0"
key ctrl+shift+z
step "Ctrl+Shift+Z mirrors again" "$work/reversed.png" "255,255,0 0,255,255"

save_as "$main" "$work/out/saved.bmp" 2
check "Save As: caption" window_title_is "SAVED.BMP" 10
check "Save As writes the picture as it stands" \
    test "$(compare -metric AE "$work/out/saved.bmp" "$work/reversed.png" null: 2>&1)" = 0
check "the file itself is untouched" cmp -s "$work/p.bmp" "$work/p-original.bmp"
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
