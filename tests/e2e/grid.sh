#!/usr/bin/env bash
# The folder's grid: Enter on the shown picture shows the thumbnails of its folder (cells of
# several pictures on the screen at once, the names under them read by OCR), the keys move the
# selection and Enter opens it (the title follows), Escape and Enter without a move go back to
# the picture shown, a double-click on a cell opens it, the wheel scrolls, a picture handed over
# by a second start leaves the grid, and leaving a grid of slow thumbnails waits for none. The
# thumbnails land in the desktop's cache.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/gridlib.sh"
decide_file_types

# 40 pictures of colours of their own (BMP: exact in a screenshot), a JPEG among them, a broken
# one, and a file that is no picture (left out of the grid).
dir=$work/holiday
mkdir -p "$dir"
for i in $(seq 1 40); do
    n=$(printf '%02d' "$i")
    convert -size 160x120 "xc:$(colour "$i")" -type truecolor "bmp3:$dir/p$n.bmp"
done
convert -size 400x300 xc:'#3050a0' "$dir/p41.jpg"
printf '\xff\xd8\xff\xe0 broken' >"$dir/p42.jpg"
printf 'notes' >"$dir/p20.txt"

# The grid shows: thumbnails (about 128 x 96 each) of pictures 1 to 8 at once.
grid_shown() {
    shot grid
    local i
    for i in 1 2 3 4 5 6 7 8; do [ "$(pixels_of grid "$i")" -gt 9000 ] || return 1; done
}
# The picture itself shows: one colour, no grid of others.
picture_shown() {  # picture_shown N
    shot picture
    [ "$(pixels_of picture "$1")" -gt 15000 ] && [ "$(pixels_of picture $(($1 == 1 ? 2 : 1)))" -eq 0 ]
}
key() { xdotool windowfocus --sync "$win" key "$@"; sleep 0.3; }

"$KALIDROME" "$dir/p05.bmp" 2>"$work/stderr.txt" & pid=$!
if win=$(wait_window "^p05\\.bmp - Kalidrome\$"); then
    sleep 1
    check "the picture shows alone" eventually picture_shown 5
    key Return
    check "Enter shows the grid of the folder" eventually grid_shown
    check "the title stays the shown picture's" window_title_is "p05.bmp - Kalidrome" 1
    convert "$shots/grid.png" -resize 200% -colorspace gray "$shots/grid-ocr.png"
    text=$(tesseract "$shots/grid-ocr.png" - 2>/dev/null)
    check "the cells are named (OCR: $(echo $text | head -c 200))" grep -q 'p0[1-8]\.bmp' <<<"$text"
    check "the thumbnails are in the desktop's cache" eventually test "$(ls "$XDG_CACHE_HOME/thumbnails/normal" | wc -l)" -ge 8

    key Right Right Return
    check "Right, Right, Enter opens p07" window_title_is "p07.bmp - Kalidrome" 10
    check "and shows it alone" eventually picture_shown 7

    key Return
    check "Enter shows the grid again" eventually grid_shown
    key Escape
    check "Escape goes back to the picture" eventually picture_shown 7
    check "the title unchanged" window_title_is "p07.bmp - Kalidrome" 1

    key Return
    check "Enter shows the grid once more" eventually grid_shown
    key Return
    check "Enter without a move goes back" eventually picture_shown 7

    key Return End
    failed=$XDG_CACHE_HOME/thumbnails/fail/kalidrome-1.0.0
    check "the broken file, in view, gets its failure entry" eventually bash -c "ls '$failed' 2>/dev/null | grep -q png"
    # Its cell keeps the placeholder, a pale square (96 x 96 at the least) crossed.
    placeholder_shown() { shot end && [ "$(pixels_in end '#E8E8E8')" -gt 8000 ]; }
    check "the broken file's cell shows the placeholder" eventually placeholder_shown
    key Return
    check "End opens the last picture" window_title_is "p42.jpg - Kalidrome" 10
    key Return Home Return
    check "Home opens the first" window_title_is "p01.bmp - Kalidrome" 10
    eval "$(xdotool getwindowgeometry --shell "$win")"
    columns=$((WIDTH / 152))
    key Return Down Return
    check "Down opens the picture a row below ($columns to a row)" \
        window_title_is "$(printf 'p%02d.bmp' $((1 + columns))) - Kalidrome" 10
    key Return Up Return
    check "Up opens the picture above" window_title_is "p01.bmp - Kalidrome" 10
    key Return Next Return
    check "Page Down moves a page of rows" eventually \
        bash -c "xdotool getwindowname $win | grep -qE '^p(1[0-9]|2[0-9]|3[0-9])\\.bmp - Kalidrome\$'"
    key Return Prior Return
    check "Page Up moves back to the first" window_title_is "p01.bmp - Kalidrome" 10

    # The wheel scrolls: the first row goes out of sight.
    key Return
    check "the grid for the wheel" eventually grid_shown
    read -r cx cy < <(window_centre "$win")
    xdotool mousemove "$cx" "$cy" click --repeat 6 --delay 50 5
    sleep 0.5
    shot scrolled
    check "the wheel scrolls the first row away" test "$(pixels_of scrolled 1)" -eq 0
    xdotool click --repeat 20 --delay 50 4
    sleep 0.5
    check "and back" eventually grid_shown

    # A picture arriving by another route (a second start hands it over) leaves the grid for it.
    "$KALIDROME" "$dir/p10.bmp"
    check "a handed-over picture leaves the grid" window_title_is "p10.bmp - Kalidrome" 10
    check "and shows alone" eventually picture_shown 10
    key Return
    check "the grid for the double-click" eventually grid_shown

    # A double-click on picture 2's cell opens it.
    shot grid
    box=$(convert "$shots/grid.png" -alpha off -fill black +opaque "$(colour 2)" -fill white -opaque "$(colour 2)" \
        -format "%@" info:)
    read -r bw bh bx by < <(sed 's/[x+]/ /g' <<<"$box")
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + bx + bw / 2)) $((Y + by + bh / 2)) click --repeat 2 --delay 80 1
    check "a double-click opens its picture" window_title_is "p02.bmp - Kalidrome" 10
    check "and shows it" eventually picture_shown 2

    # Leaving a grid whose thumbnails take long to make waits for none of them: the window
    # answers at once, again and again, while the workers let go finish their files unseen.
    big=$work/large
    mkdir -p "$big"
    convert -size 3000x2000 "xc:$(colour 3)" -define png:compression-level=1 "$big/b00.png"
    for i in $(seq -w 1 40); do ln "$big/b00.png" "$big/b$i.png"; done
    "$KALIDROME" "$big/b00.png"
    check "a folder of large pictures" window_title_is "b00.png - Kalidrome" 10
    # The picture covers most of the window; its thumbnails in the grid never do.
    fills_window() { shot large && [ "$(pixels_of large 3)" -gt $((WIDTH * HEIGHT * 6 / 10)) ]; }
    grid_instead() { shot large && [ "$(pixels_of large 3)" -lt $((WIDTH * HEIGHT * 6 / 10)) ]; }
    check "shown" eventually fills_window
    key Return
    check "its grid shows" eventually grid_instead
    key Escape Return Escape Return Escape
    check "leaving its grid at once shows the picture" eventually fills_window
    key Right
    check "and the window answers the next key" window_title_is "b01.png - Kalidrome" 10
else
    check "the picture opens" false
fi
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr: $(head -c 300 "$work/stderr.txt")" test ! -s "$work/stderr.txt"
finish
