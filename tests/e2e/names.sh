#!/usr/bin/env bash
# File names are bytes: names that are not UTF-8 (Latin-1, a lone continuation byte), a valid
# multi-byte name and a name with a line break open through the command line, the hand-off, the
# folder keys and the recent files, and Save As and Open work in a folder so named. The title shows
# each name readably (U+FFFD for what is not text), the picture and its panel are shown.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
mkdir -p "$shots"
decide_file_types

r=$'\xef\xbf\xbd'
dir=$work/names
mkdir -p "$dir"
# name on disk | title shown; listed in this order by the folder keys
names=($'a\xe9t\xe9.jpg' $'b\x80c.jpg' "c日本 été.jpg" $'d new\nline.jpg')
shown=("a${r}t${r}.jpg" "b${r}c.jpg" "c日本 été.jpg" "d new${r}line.jpg")
colours=("#ff0000" "#00c000" "#0000ff" "#ffff00")
widths=(120 130 140 150)
for i in "${!names[@]}"; do convert -size "${widths[$i]}x90" "xc:${colours[$i]}" "jpg:$dir/${names[$i]}"; done

# A title that holds U+FFFD has no Latin-1 form: the toolkit sets only _NET_WM_NAME, which
# xdotool's name search does not read.
window_titled() {  # window_titled EXACT [SECONDS]: the id of the window of that title
    local deadline=$((SECONDS + ${2:-10})) w
    while [ $SECONDS -lt $deadline ]; do
        for w in $(xdotool search --onlyvisible --class kalidrome 2>/dev/null); do
            [ "$(LC_ALL=C.UTF-8 xprop -id "$w" -notype _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME = \"$1\"" ] &&
                echo "$w" && return 0
        done
        sleep 0.2
    done
    return 1
}

# The window shows the picture's colour over its whole size, and its figures in the panel (read
# by tesseract, enlarged).
shot() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/window.png"
}
colour_width() {  # colour_width COLOUR: how wide the colour shows in the last shot
    local box
    box=$(convert "$shots/window.png" -alpha off -fuzz 12% -fill black +opaque "$1" -fill white -opaque "$1" \
        -format "%@" info:)
    echo "${box%%x*}"
}
panel_text() {
    convert "$shots/window.png" -gravity south -crop "0x44+0+0" +repage -resize 300% "$shots/panel.png"
    tesseract "$shots/panel.png" - --psm 6 2>/dev/null
}
shows() {  # shows INDEX: the title, the picture and the panel of that name
    local win
    win=$(window_titled "${shown[$1]} - Kalidrome") || return 1
    sleep 0.5
    shot "$win"
    local width
    width=$(colour_width "${colours[$1]}")
    [ "$width" -ge "${widths[$1]}" ] || { echo "the picture shows ${width} px wide"; return 1; }
    panel_text | grep -q "${widths[$1]}.90" || { echo "panel: $(panel_text)"; return 1; }
}

"$KALIDROME" "$dir/${names[0]}" 2>"$shots/stderr" & pid=$!
check "command line: ${shown[0]}" shows 0
win=$(window_titled "${shown[0]} - Kalidrome")

# The hand-off carries the bytes to the running window.
for i in 1 2 3; do
    env -u DISPLAY timeout 5 "$KALIDROME" "$dir/${names[$i]}"
    check "hand-off: ${shown[$i]}" shows "$i"
done

# The folder keys walk the folder's bytes.
xdotool windowfocus --sync "$win" key Home
check "Home: ${shown[0]}" shows 0
for i in 1 2 3; do
    xdotool windowfocus --sync "$win" key Right
    check "Right: ${shown[$i]}" shows "$i"
done

# The recent files keep the bytes: the second entry (the one before the shown) opens again.
xdotool windowfocus --sync "$win" key alt+f
sleep 0.5
xdotool key 2
check "recent file: ${shown[2]}" shows 2

# Save As starts in the shown picture's folder, whose name is not UTF-8.
latin=$work/$'caf\xe9'
mkdir -p "$latin"
cp "$dir/${names[0]}" "$latin/pic.jpg"
env -u DISPLAY timeout 5 "$KALIDROME" "$latin/pic.jpg"
check "a folder not in UTF-8" window_title_is "pic.jpg - Kalidrome" 10
save_as "$win" copy 2
check "Save As names the copy" window_title_is "COPY.BMP" 10
check "Save As writes into that folder" test -s "$latin/copy.bmp"
# Open starts there too and opens a file of it by its bare name.
env -u DISPLAY timeout 5 "$KALIDROME" "$dir/${names[1]}"
check "back to ${shown[1]}" shows 1
env -u DISPLAY timeout 5 "$KALIDROME" "$latin/copy.bmp"
check "the copy shown" window_title_is "copy.bmp - Kalidrome" 10
open_typed "$win" pic.jpg
check "Open in that folder" window_title_is "pic.jpg - Kalidrome" 10

stop_viewer $pid
check "nothing on stderr" test ! -s "$shots/stderr"
finish
