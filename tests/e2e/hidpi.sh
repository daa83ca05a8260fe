#!/usr/bin/env bash
# At GDK_SCALE=2 the picture is placed in screen pixels: actual size is one picture pixel per
# screen pixel, a zoom step is of screen pixels, and a fitted picture fills the view's screen
# pixels; the toolbar's artwork, the banner and the About box's icon are sharp. Counted on
# screenshots.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
export GDK_SCALE=2

convert -size 100x100 xc:'#ff0000' "$work/red.bmp"
# The pure red pixels of the screen: "COUNT WxH", their number and their bounding box.
red() {
    import -window root "$work/screen.png" &&
        convert "$work/screen.png" -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -trim \
            -format '%[fx:round(mean*w*h)] %wx%h' info:
}
red_is() { test "$(red)" = "$1"; }
# Zoomed, the edges blend with the white around: a square of about that side.
red_square_about() {  # red_square_about SIDE
    local count box w h
    read -r count box <<<"$(red)"; w=${box%x*}; h=${box#*x}
    test "$w" = "$h" -a "$w" -ge $(($1 - 2)) -a "$w" -le "$1" -a "$count" -ge $((($1 - 2) * ($1 - 2)))
}
# Fitted: a whole square, far larger than the picture, as high as the view.
red_fitted() {
    local count box w h
    read -r count box <<<"$(red)"; w=${box%x*}; h=${box#*x}
    test "$w" = "$h" -a "$w" -gt 300 -a "$count" = $((w * h))
}

# The toolbar's own artwork is drawn anew at twice its size: the 1-pixel rim of "Scan and play"
# (64 pixels of its grey at scale 1) is a sharp 2-pixel one, 256 pixels; an enlarged copy of the
# small picture would blur it away.
rim_pixels() {  # in the top 300 rows of the main window
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root -crop "${WIDTH}x300+$X+$Y" "$work/top.png" &&
        convert "$work/top.png" +repage -fill black +opaque '#5A5A5A' -fill white -opaque '#5A5A5A' \
            -format '%[fx:round(mean*w*h)]' info:
}
rim_sharp() { test "$(rim_pixels)" -ge 256; }
# The banner, found by its night-blue ground: its box and how many of its aligned 2 x 2 blocks
# hold more than one colour. Its frame enlarged from the small strip would be blocks of one
# colour each; drawn at twice the size, most are not.
banner() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root -crop "${WIDTH}x300+$X+$Y" -depth 8 txt:- 2>/dev/null | python3 -c '
import re, sys
px = {}
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
    if m:
        x, y, r, g, b = map(int, m.groups())
        px[x, y] = (r, g, b)
ground = [p for p, (r, g, b) in px.items() if r < 60 and g < 80 and b > r + 30 and r + g + b < 220]
if not ground:
    sys.exit("no banner")
x0, x1 = min(x for x, _ in ground), max(x for x, _ in ground)
y0, y1 = min(y for _, y in ground), max(y for _, y in ground)
blocks = [len({px[x, y], px[x + 1, y], px[x, y + 1], px[x + 1, y + 1]}) > 1
          for y in range(y0, y1, 2) for x in range(x0, x1, 2)]
print(f"{x1 - x0 + 1}x{y1 - y0 + 1}", 100 * sum(blocks) // len(blocks))'
}
banner_sharp() {
    local box mixed
    read -r box mixed <<<"$(banner)"
    test "$box" = 128x64 -a "${mixed:-0}" -ge 30
}

# The About box's icon is the program's artwork drawn at 64 pixels (as installed in the icon
# theme), found pixel for pixel on the box; the 32-pixel one enlarged would be blocks of 2 x 2,
# found nowhere.
icon_2x=$2 icon_1x=$3
convert "$icon_1x" -scale 200% "$work/enlarged.png"
about_icon() {  # about_icon PICTURE: where it shows on the About box, or "none"
    eval "$(xdotool getwindowgeometry --shell "$about")"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/about.png" &&
        python3 "$(dirname "$0")/find-artwork.py" "$work/about.png" "$1"
}
about_shows_artwork() { [ "$(about_icon "$icon_2x")" != none ]; }
about_icon_crisp() {
    local tries
    for tries in 1 2 3; do  # Help, "About Kalidrome...", once the menu is open
        xdotool windowfocus --sync "$win" key alt+h
        sleep 0.5
        xdotool key a
        about=$(wait_window "^About\$" 5) && break
        xdotool key Escape
    done
    [ -n "$about" ] || return 1
    eventually about_shows_artwork || return 1
    local enlarged
    enlarged=$(about_icon "$work/enlarged.png")
    xdotool windowfocus --sync "$about" key Escape
    wait_gone "^About\$"
    [ "$enlarged" = none ]
}

"$KALIDROME" "$work/red.bmp" 2>"$work/stderr" & pid=$!
if win=$(wait_window "^red\\.bmp - Kalidrome\$"); then
    check "toolbar artwork at twice the size, sharp" eventually rim_sharp
    check "banner at twice the size, drawn so" eventually banner_sharp
    check "actual size: 100 x 100 screen pixels, all of the picture's red" eventually red_is "10000 100x100"
    xdotool windowfocus --sync "$win" key plus
    check "one step in (1.5): 150 x 150 screen pixels" eventually red_square_about 150
    xdotool key 1 key 0
    check "fitted: the view's screen pixels, at full resolution" eventually red_fitted
    check "About: its icon is the artwork drawn at twice the size, pixel for pixel" about_icon_crisp
else
    check "the picture opens" false
fi
stop_viewer $pid
check "a start prints nothing" test ! -s "$work/stderr"
finish
