#!/usr/bin/env bash
# Animated GIF and WebP play in the window: each frame shows in its turn, over and over; the panel
# gives the file's format and depth; the folder keys go on while one plays and back to it; Save As
# of the unchanged animation into its own format keeps every frame, into PNG writes the frame
# shown; an operation acts on the frame shown, stops the playback and says so in the status bar;
# nothing is said on stderr.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
decide_file_types
mkdir -p "$work/pics" "$work/out" "$shots"

for c in red lime blue; do
    convert -size 200x150 xc:$c "$work/$c.gif"
    convert -size 200x150 xc:$c "$work/$c.png"
done
gifsicle --loopcount=forever -d 50 "$work/red.gif" "$work/lime.gif" "$work/blue.gif" -o "$work/pics/a-anim.gif"
convert -size 200x150 xc:white "$work/pics/b-still.bmp"
img2webp -lossless -d 500 "$work/red.png" "$work/lime.png" "$work/blue.png" -o "$work/pics/c-anim.webp" >/dev/null 2>&1
convert -size 200x150 xc:white "$work/pics/d-still.bmp"

# The colour at the middle of the picture (the window's centre is inside it).
centre_colour() { pixel_at "$cx" "$cy"; }
# True once the picture's middle shows the colour, within 20 s: a frame comes however busy the
# machine is.
shows() {  # shows R,G,B
    local deadline=$(($(now_ms) + 20000))
    until [ "$(centre_colour)" = "$1" ]; do
        [ "$(now_ms)" -lt $deadline ] || { echo "centre shows $(centre_colour), not $1" >&2; return 1; }
        sleep 0.05
    done
}
plays_through() {  # plays_through: every frame shows, then the first again
    shows 255,0,0 && shows 0,255,0 && shows 0,0,255 && shows 255,0,0
}
# OCR of the status bar: its right half (the information pane) or its left half (the message pane).
status_text() {  # status_text MAIN_WINDOW SouthEast|SouthWest
    import -window "$1" "$shots/status.png"
    convert "$shots/status.png" -gravity "$2" -crop 50%x24+0+0 +repage -resize 400% -colorspace gray "$shots/status-big.png"
    tesseract --psm 7 "$shots/status-big.png" - 2>/dev/null | tr '\n' ' '
}
status_reads() {  # status_reads MAIN_WINDOW SouthEast|SouthWest REGEX
    local text
    text=$(status_text "$1" "$2")
    [[ $text =~ $3 ]] || { echo "status bar reads: $text" >&2; return 1; }
}
# The colour of the middle pixel of a picture file.
file_colour() { convert "$1[0]" -crop 1x1+100+75 -depth 8 txt:- 2>/dev/null | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1; }

"$KALIDROME" "$work/pics/a-anim.gif" 2>"$work/stderr-gif" & pid=$!
main=$(wait_window "^a-anim\\.gif - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
read -r cx cy < <(window_centre "$main")
check "the GIF's frames show in turn, and again" plays_through
check "the panel gives the GIF's format and depth" eventually status_reads "$main" SouthEast "GIF 200.?150.*8 ?Bpp"

save_as "$main" "$work/out/copy.gif" 3
check "caption COPY.GIF" window_title_is "COPY.GIF"
check "saved into GIF, the animation is the file itself" cmp -s "$work/pics/a-anim.gif" "$work/out/copy.gif"
check "and it still plays" plays_through

save_as "$main" "$work/out/still.png" 8
check "caption STILL.PNG" window_title_is "STILL.PNG"
still=$(file_colour "$work/out/still.png")
check "into PNG goes one frame, the one shown ($still)" bash -c "[[ '$still' =~ ^(255,0,0|0,255,0|0,0,255)\$ ]]"

# Invert: the frame shown becomes its negative and stays.
xdotool windowfocus --sync "$main" key alt+o
sleep 0.7
for _ in 1 2 3; do xdotool key Down; sleep 0.1; done
xdotool key Return
negative_shows() { [[ $(centre_colour) =~ ^(0,255,255|255,0,255|255,255,0)$ ]]; }
check "the frame shown is inverted" eventually negative_shows
check "the status bar says the animation stopped" eventually status_reads "$main" SouthWest "Animation stopped"
first=$(centre_colour)
same_for_a_while() {
    for _ in 1 2 3 4 5 6; do
        sleep 0.5
        [ "$(centre_colour)" = "$first" ] || { echo "changed to $(centre_colour)" >&2; return 1; }
    done
}
check "no frame follows ($first)" same_for_a_while
save_as "$main" "$work/out/changed.gif" 3
check "caption CHANGED.GIF" window_title_is "CHANGED.GIF"
check "the changed picture is saved as one frame" \
    test "$(gifsicle --info "$work/out/changed.gif" 2>/dev/null | head -n 1 | awk '{print $3}')" = 1
check "still running" kill -0 $pid
stop_viewer $pid

# The WebP plays; Right goes on to the next picture meanwhile, Left comes back and it plays again.
"$KALIDROME" "$work/pics/c-anim.webp" 2>"$work/stderr-webp" & pid=$!
main=$(wait_window "^c-anim\\.webp - Kalidrome\$") || { echo "FAIL: no WebP window" >&2; exit 1; }
read -r cx cy < <(window_centre "$main")
check "the WebP's frames show in turn, and again" plays_through
check "the panel gives the WebP's format and depth" eventually status_reads "$main" SouthEast "WEBP 200.?150.*32 ?Bpp"
xdotool windowfocus --sync "$main" key Right
check "Right shows the next picture while the animation plays" window_title_is "d-still.bmp - Kalidrome"
check "the still picture shows" shows 255,255,255
xdotool windowfocus --sync "$main" key Left
check "Left comes back to the animation" window_title_is "c-anim.webp - Kalidrome"
check "which plays again" plays_through
check "still running" kill -0 $pid
stop_viewer $pid
for f in "$work"/stderr-*; do check "nothing on stderr: $(head -c 300 "$f")" test ! -s "$f"; done
finish
