#!/usr/bin/env bash
# The Operations menu through its dialogs: a 300x200 GIF taken to 24 bits, mirrored and turned by
# 90 degrees is shown and saved as ImageMagick's -flop -rotate 90 of it, and the information pane
# follows; an 8-bit GIF shown at actual size is saved with its own palette and indexes.
set -u
KALIDROME=$1
GIF_INDEXES=$2
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
decide_file_types
mkdir -p "$work/out" "$shots"

# Operations menu item N (1 "Image to frame", 2 "Change Image Color Depth", 3 "Reverse",
# 4 "Invert", 5 "Rotate", 6 "Stretch", 7 "Set Palette Creation Type"), chosen with the keyboard.
operation() {  # operation MAIN_WINDOW N
    xdotool windowfocus --sync "$1" key alt+o
    sleep 0.7
    local i
    for ((i = 1; i < $2; i++)); do xdotool key Down; sleep 0.1; done
    xdotool key Return
}
# Confirms the dialog of that caption with Return (OK has the focus); false when none opened.
confirm() {  # confirm CAPTION
    local dialog
    dialog=$(wait_window "^$1\$" 10) || return 1
    sleep 0.3
    xdotool windowfocus --sync "$dialog" key Return
}
# The information pane (the right part of the status bar) as OCR reads it.
info_pane() {  # info_pane MAIN_WINDOW NAME
    import -window "$1" "$shots/$2.png"
    convert "$shots/$2.png" -gravity SouthEast -crop 50%x24+0+0 +repage -resize 400% -colorspace gray \
        "$shots/$2-big.png"
    tesseract --psm 7 "$shots/$2-big.png" - 2>/dev/null | tr '\n' ' '
}
eventually() {  # eventually COMMAND...
    for _ in $(seq 1 30); do "$@" && return 0; sleep 0.2; done
    return 1
}
pane_reads() {  # pane_reads MAIN_WINDOW REGEX
    local text
    text=$(info_pane "$1" pane)
    [[ $text =~ $2 ]] || { echo "info pane reads: $text" >&2; return 1; }
}
bmp_bits() { od -An -tu2 -j28 -N2 "$1" | tr -d ' '; }

# With nothing loaded the commands do nothing: no dialog opens.
"$KALIDROME" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
operation "$main" 2
sleep 1.5
check "no depth dialog without a picture" bash -c '! xdotool search --onlyvisible --name "^Set Color Depth\$" >/dev/null 2>&1'
check "still running" kill -0 $pid
stop_viewer $pid

# Smooth colours with detail in every direction, at most 256 of them.
convert -seed 7 -size 300x200 plasma:fractal -colors 200 "$work/wide.gif"
"$KALIDROME" "$work/wide.gif" & pid=$!
main=$(wait_window "^wide\\.gif - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1
check "pane shows the GIF at 8 bits" eventually pane_reads "$main" "300.?200.*8 ?Bpp"

# 8 bits: "24-Bit Color" is preselected.
operation "$main" 2
check "Set Color Depth opens" confirm "Set Color Depth"
sleep 0.5
operation "$main" 3
sleep 0.5
operation "$main" 5
check "Rotate Image opens" confirm "Rotate Image"
check "pane shows 200:300 at 24 bits" eventually pane_reads "$main" "200.?300.*24 ?Bpp"

save_as "$main" "$work/out/turned.bmp" 2
check "caption TURNED.BMP" window_title_is "TURNED.BMP"
convert "$work/wide.gif" -flop -rotate 90 "$work/expected.png"
check "saved 200x300" test "$(identify -format %wx%h "$work/out/turned.bmp" 2>/dev/null)" = 200x300
check "saved at 24 bits" test "$(bmp_bits "$work/out/turned.bmp")" = 24
check "pixels are the original's mirrored and turned" \
    test "$(compare -metric AE "$work/out/turned.bmp" "$work/expected.png" null: 2>&1)" = 0
stop_viewer $pid

# An 8-bit GIF at actual size keeps its palette and indexes through Save As.
convert -seed 3 -size 240x160 plasma:fractal -colors 256 "$work/eight.gif"
"$KALIDROME" "$work/eight.gif" & pid=$!
main=$(wait_window "^eight\\.gif - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1
check "pane shows the 8-bit GIF" eventually pane_reads "$main" "240.?160.*8 ?Bpp"
save_as "$main" "$work/out/eight.gif" 3
check "caption EIGHT.GIF" window_title_is "EIGHT.GIF"
"$GIF_INDEXES" "$work/eight.gif" >"$work/eight.txt"
"$GIF_INDEXES" "$work/out/eight.gif" >"$work/saved.txt"
check "saved palette and indexes equal the original's" cmp -s "$work/eight.txt" "$work/saved.txt"
check "the original had 256 colours" test "$(grep -c ': ' "$work/eight.txt")" -ge 200
stop_viewer $pid
finish
