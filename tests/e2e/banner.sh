#!/usr/bin/env bash
# The link banner at the toolbar's right end: it plays, hides when the window gets too narrow and
# comes back when it widens, and a press (or a double-click) opens the homepage once. Registered
# bare and under a window manager (tests/isolated --wm).
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
mkdir -p "$shots"
decide_file_types
record_default_handlers
homepage="https://kalidrome.example.org/from-the-test"
printf '[Links]\nHomepage=%s\n' "$homepage" >>"$ini"

"$KALIDROME" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1.5

# The banner: the 64-pixel block at the toolbar's right end that changes between two shots.
banner_box() {  # banner_box: "WxH+X+Y" of what changed in the toolbar row within 100 ms, on the screen
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window root -crop "${WIDTH}x80+${X}+${Y}" "$shots/a.png"
    sleep 0.1
    import -window root -crop "${WIDTH}x80+${X}+${Y}" "$shots/b.png"
    compare -fuzz 0 "$shots/a.png" "$shots/b.png" -compose src -highlight-color white -lowlight-color black \
        "$shots/d.png" 2>/dev/null
    local box
    box=$(convert "$shots/d.png" -format "%@" info: 2>/dev/null)
    case $box in 0x0*|"") echo none ;; *) echo "$box" ;; esac
}
box_right() { local w=${1%%x*} x=${1#*+}; x=${x%%+*}; echo $((x + w)); }
box_left() { local x=${1#*+}; echo "${x%%+*}"; }

box=$(banner_box)
check "the banner's pixels change within 100 ms: $box" test "$box" != none
eval "$(xdotool getwindowgeometry --shell "$main")"
if [ "$box" != none ]; then
    check "the banner lies at the toolbar's right end: $box of $WIDTH" \
        test "$(box_right "$box")" -gt $((WIDTH - 40)) -a "$(box_right "$box")" -le "$WIDTH"
    check "the banner is at most 64 pixels wide: $box" test "${box%%x*}" -le 64
    bx=$(( X + $(box_left "$box") + 20 )); by=$(( Y + ${box#*+*+} + 10 ))
fi

# A press opens the homepage once; a double-click opens it once more, not twice.
if [ "$box" != none ]; then
    xdotool mousemove "$bx" "$by" click 1
    sleep 1.5
    check "one press opens the homepage once: $(opened_count)" test "$(opened_count)" -eq 1
    check "the homepage reached its handler" grep -qxF "$homepage" "$opened"
    xdotool mousemove "$bx" "$by" click --repeat 2 --delay 80 1
    sleep 1.5
    check "a double-click opens it once more: $(opened_count)" test "$(opened_count)" -eq 2
fi

# Too narrow: no banner, and a press where it was does nothing; wider: back at the new end.
xdotool windowsize "$main" 300 500
sleep 1.5
check "a narrow window shows no banner" test "$(banner_box)" = none
if [ "$box" != none ]; then
    before=$(opened_count)
    xdotool mousemove $((X + 290)) "$by" click 1
    sleep 1
    check "a press where the hidden banner was opens nothing" test "$(opened_count)" -eq "$before"
fi
xdotool windowsize "$main" 900 500
sleep 1.5
wide=$(banner_box)
eval "$(xdotool getwindowgeometry --shell "$main")"
check "widening brings the banner back at the new right end: $wide of $WIDTH" \
    test "$wide" != none -a "$(box_right "$wide")" -gt $((WIDTH - 40))

check "still running" kill -0 $pid
stop_viewer $pid
finish
