#!/usr/bin/env bash
# The view's context menu: "Add to favourites", "Copy to clipboard" and "Set as wallpaper" on a
# private session bus with GSettings in a key file of the test's own folders.
set -u
KALIDROME=$1
if [ -z "${KALIDROME_SESSION_BUS:-}" ]; then
    # tests/isolated keeps GSettings in memory; this test reads them back from another process.
    exec env KALIDROME_SESSION_BUS=1 GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
decide_file_types
wallpaper=$XDG_DATA_HOME/kalidrome/Wallpaper/Wallpaper.bmp
favourites=$XDG_DATA_HOME/kalidrome/RootDir/Collection/Favourites

# Opens the context menu at the middle of the window and picks an item by keyboard: N steps down
# the menu, then "right" to enter the submenu and M steps down in it.
menu_pick() {  # menu_pick WINDOW DOWNS [SUBMENU_DOWNS]
    local i
    read -r cx cy < <(window_centre "$1")
    xdotool mousemove "$cx" "$cy" sleep 0.3 click 3
    sleep 0.7
    for ((i = 0; i < $2; i++)); do xdotool key Down; sleep 0.1; done
    if [ -n "${3:-}" ]; then
        xdotool key Right
        sleep 0.3
        for ((i = 0; i < $3; i++)); do xdotool key Down; sleep 0.1; done
    fi
    xdotool key Return
    sleep 1.5
}
add_to_favourites() { menu_pick "$1" 1; }
copy_to_clipboard() { menu_pick "$1" 2; }
display_center() { menu_pick "$1" 3 0; }
display_tile() { menu_pick "$1" 3 1; }

gsetting() { gsettings get org.gnome.desktop.background "$1"; }
ini_value() { sed -n "/^\[Desktop\]/,/^\[/s/^$1=//p" "$ini"; }
# Width, height and bits per pixel from a BMP's header.
bmp_shape() { od -An -t u4 -j 18 -N 8 "$1" | awk '{printf "%s %s ", $1, $2}'; od -An -t u2 -j 28 -N 2 "$1" | tr -d ' '; }

# Shows the root window: the viewer's window is taken off the screen while fn runs.
with_root_shown() {  # with_root_shown WINDOW FN...
    local win=$1; shift
    xdotool windowunmap --sync "$win"
    sleep 0.5
    "$@"
    xdotool windowmap --sync "$win"
    sleep 0.5
}
near() {  # near "r,g,b" R G B: every channel within 40
    IFS=, read -r r g b <<<"$1"
    [ -n "$b" ] && [ $(( (r - $2) ** 2 < 1600 && (g - $3) ** 2 < 1600 && (b - $4) ** 2 < 1600 )) -eq 1 ]
}
# The test picture's quadrants: red top left, blue top right, green bottom left, white bottom right.
quadrant_colour() {  # quadrant_colour X Y (in the picture) -> "R G B"
    if [ "$2" -lt 100 ]; then [ "$1" -lt 150 ] && echo "255 0 0" || echo "0 0 255"
    else [ "$1" -lt 150 ] && echo "0 128 0" || echo "255 255 255"; fi
}
root_is_tiled() {
    local x y ok=0 got
    for x in 40 200 340 520 700 1010 1230; do
        for y in 30 150 260 420 950; do
            got=$(pixel_at "$x" "$y")
            # shellcheck disable=SC2046
            near "$got" $(quadrant_colour $((x % 300)) $((y % 200))) || { echo "root ($x,$y) is $got" >&2; ok=1; }
        done
    done
    return $ok
}
root_is_centred() {
    # 1280 x 1024 screen: the picture lies at 490..789 x 412..611, black around it.
    near "$(pixel_at 540 440)" 255 0 0 && near "$(pixel_at 740 440)" 0 0 255 &&
        near "$(pixel_at 540 580)" 0 128 0 && near "$(pixel_at 740 580)" 255 255 255 &&
        [ "$(pixel_at 100 100)" = "0,0,0" ] && [ "$(pixel_at 1200 1000)" = "0,0,0" ] &&
        [ "$(pixel_at 480 500)" = "0,0,0" ]
}

convert -size 300x200 xc:white -fill red -draw "rectangle 0,0 149,99" -fill blue -draw "rectangle 150,0 299,99" \
    -fill green -draw "rectangle 0,100 149,199" -quality 95 "$work/pic.jpg"
"$KALIDROME" "$work/pic.jpg" & pid=$!
if win=$(wait_window "^pic\\.jpg - Kalidrome\$"); then
    sleep 1
    display_center "$win"
    check "Wallpaper.bmp is a 300 x 200 24-bit BMP (got $(bmp_shape "$wallpaper" 2>/dev/null))" \
        test "$(bmp_shape "$wallpaper" 2>/dev/null)" = "300 200 24"
    check "picture-uri names it (got $(gsetting picture-uri))" test "$(gsetting picture-uri)" = "'file://$wallpaper'"
    check "picture-uri-dark too" test "$(gsetting picture-uri-dark)" = "'file://$wallpaper'"
    check "centred (got $(gsetting picture-options))" test "$(gsetting picture-options)" = "'centered'"
    check "profile: Wallpaper" test "$(ini_value Wallpaper)" = "$wallpaper"
    check "profile: TileWallpaper 0" test "$(ini_value TileWallpaper)" = "0"
    check "profile: WallpaperStyle 1" test "$(ini_value WallpaperStyle)" = "1"
    with_root_shown "$win" check "the root shows the picture centred on black" root_is_centred

    display_tile "$win"
    check "tiled (got $(gsetting picture-options))" test "$(gsetting picture-options)" = "'wallpaper'"
    check "profile: TileWallpaper 1" test "$(ini_value TileWallpaper)" = "1"
    check "profile: WallpaperStyle still 1" test "$(ini_value WallpaperStyle)" = "1"
    with_root_shown "$win" check "the root shows the picture tiled" root_is_tiled
    check "the root's pixmap is published twice alike" \
        test "$(xprop -root _XROOTPMAP_ID | awk '{print $NF}')" = "$(xprop -root ESETROOT_PMAP_ID | awk '{print $NF}')"
    check "nothing reported" test -z "$(grep -i wallpaper "$KALIDROME_TEST_SCRATCH/stderr" 2>/dev/null)"

    add_to_favourites "$win"
    add_to_favourites "$win"
    check "one shortcut in Favourites" test "$(ls -A "$favourites")" = "pic.jpg.lnk"
    check "lnkinfo shows the picture's path" bash -c 'lnkinfo "$1" | grep -q "$2"' _ "$favourites/pic.jpg.lnk" "$work/pic.jpg"

    # The shown file deleted: the command leaves everything as it was.
    before=$(md5sum "$wallpaper" "$ini"; gsetting picture-options)
    rm "$work/pic.jpg"
    display_center "$win"
    check "a deleted file changes nothing" test "$(md5sum "$wallpaper" "$ini"; gsetting picture-options)" = "$before"
else
    check "the viewer shows the JPEG" false
fi
stop_viewer $pid

# An 8-bit GIF gives a 24-bit wallpaper too.
convert -size 300x200 gradient:red-blue -colors 16 "$work/few.gif"
"$KALIDROME" "$work/few.gif" & pid=$!
if win=$(wait_window "^few\\.gif - Kalidrome\$"); then
    sleep 1
    display_center "$win"
    check "a GIF gives a 24-bit Wallpaper.bmp (got $(bmp_shape "$wallpaper"))" test "$(bmp_shape "$wallpaper")" = "300 200 24"
else
    check "the viewer shows the GIF" false
fi
stop_viewer $pid

# The clipboard: PNG and BMP, served after the menu has closed.
convert -size 300x200 gradient:yellow-navy -fill red -draw "rectangle 10,10 60,40" "BMP3:$work/clip.bmp"
"$KALIDROME" "$work/clip.bmp" & pid=$!
if win=$(wait_window "^clip\\.bmp - Kalidrome\$"); then
    sleep 1
    copy_to_clipboard "$win"
    targets=$(timeout 5 xclip -selection clipboard -t TARGETS -o)
    check "TARGETS offer image/png (got $targets)" grep -qx image/png <<<"$targets"
    check "TARGETS offer image/bmp" grep -qx image/bmp <<<"$targets"
    timeout 5 xclip -selection clipboard -t image/png -o >"$work/pasted.png"
    check "the PNG has the picture's pixels" \
        test "$(compare -metric AE "$work/clip.bmp" "$work/pasted.png" null: 2>&1)" = "0"
    timeout 5 xclip -selection clipboard -t image/bmp -o >"$work/pasted.bmp"
    check "the BMP has them too" test "$(compare -metric AE "$work/clip.bmp" "$work/pasted.bmp" null: 2>&1)" = "0"

    # The keyboard's ways to the same menu.
    for keys in shift+F10 Menu; do
        printf 'other' | xclip -selection clipboard
        xdotool windowfocus --sync "$win" key "$keys"
        sleep 0.7
        xdotool key Down Down Return
        sleep 1.5
        check "$keys opens the menu: copied" grep -qx image/png <<<"$(timeout 5 xclip -selection clipboard -t TARGETS -o)"
    done
else
    check "the viewer shows the BMP" false
fi
stop_viewer $pid

# A 48-megapixel picture: the key pressed right after "Copy to clipboard" is answered while the
# copy is prepared (the next file of the folder shows), a paste gets the whole picture, and a
# second copy, of the picture shown now, replaces it.
mkdir -p "$work/large"
convert -size 8000x6000 gradient:orange-teal -fill navy -draw "rectangle 100,100 2000,1500" "BMP3:$work/large/a-large.bmp"
convert -size 300x200 gradient:red-blue -fill white -draw "rectangle 20,20 60,50" "BMP3:$work/large/b-small.bmp"
# A PNG's width and height from its header; its pixels as one checksum (ImageMagick's limits hold
# one picture of this size, not two).
png_size() { od -An -t u1 -j 16 -N 8 "$1" | awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
pixels() { convert "$1" -depth 8 rgb:- | md5sum; }
"$KALIDROME" "$work/large/a-large.bmp" & pid=$!
if win=$(wait_window "^a-large\\.bmp - Kalidrome\$" 30); then
    sleep 1
    read -r cx cy < <(window_centre "$win")
    xdotool mousemove "$cx" "$cy" sleep 0.3 click 3
    sleep 0.7
    xdotool key Down Down Return key Right
    check "the next picture shows while the copy is prepared" window_title_is "b-small.bmp - Kalidrome"
    timeout 20 xclip -selection clipboard -t image/png -o >"$work/large.png"
    check "the pasted PNG is 8000x6000 (got $(png_size "$work/large.png"))" test "$(png_size "$work/large.png")" = 8000x6000
    check "the pasted PNG has the picture's pixels" test "$(pixels "$work/large.png")" = "$(pixels "$work/large/a-large.bmp")"
    timeout 20 xclip -selection clipboard -t image/bmp -o >"$work/large-pasted.bmp"
    check "so has the pasted BMP" test "$(pixels "$work/large-pasted.bmp")" = "$(pixels "$work/large/a-large.bmp")"

    copy_to_clipboard "$win"
    timeout 20 xclip -selection clipboard -t image/png -o >"$work/small.png"
    check "a second copy replaces the first" \
        test "$(compare -metric AE "$work/large/b-small.bmp" "$work/small.png" null: 2>&1)" = "0"
else
    check "the viewer shows the large BMP" false
fi
stop_viewer $pid
rm -rf "$work/large" "$work/large.png" "$work/large-pasted.bmp"

# Nothing loaded: another program's clipboard stays.
printf 'kept text' | xclip -selection clipboard
"$KALIDROME" & pid=$!
if win=$(wait_window "^Zero - Kalidrome\$"); then
    sleep 1
    copy_to_clipboard "$win"
    check "the clipboard keeps what another program put there" \
        test "$(timeout 5 xclip -selection clipboard -o)" = "kept text"
    add_to_favourites "$win"
    check "nothing shown: no shortcut added" test "$(ls -A "$favourites")" = "pic.jpg.lnk"
else
    check "the viewer starts empty" false
fi
stop_viewer $pid

finish
