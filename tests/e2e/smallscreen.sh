#!/usr/bin/env bash
# A first start on a small screen (the test's server is made 640 x 480): the window, its borders
# included, lies inside the screen, and its status bar is on the screen, reading "Ready".
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
shots=$work/shots
mkdir -p "$shots"

read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
check "the screen is small (640 x 480)" test "$screen_w x $screen_h" = "640 x 480"

"$KALIDROME" 2>"$work/stderr" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; stop_viewer $pid; exit 1; }
sleep 1

# The window's inside on the screen, then the borders a window manager puts around it (none bare).
eval "$(xwininfo -id "$main" | sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)/X=\1/p
    s/^ *Absolute upper-left Y: *\(-\?[0-9]*\)/Y=\1/p; s/^ *Width: *\([0-9]*\)/W=\1/p; s/^ *Height: *\([0-9]*\)/H=\1/p')"
read -r left right top bottom < <(xprop -id "$main" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)$/\1 \2 \3 \4/p')
left=${left:-0} right=${right:-0} top=${top:-0} bottom=${bottom:-0}
echo "window ${W}x${H} at $X,$Y, borders $left $right $top $bottom" >&2
check "left edge on the screen" test $((X - left)) -ge 0
check "top edge on the screen" test $((Y - top)) -ge 0
check "right edge on the screen" test $((X + W + right)) -le "$screen_w"
check "bottom edge on the screen" test $((Y + H + bottom)) -le "$screen_h"

# The status bar's message pane, the bottom left of the window, enlarged for tesseract.
status_text() {
    import -window root -crop "200x28+$X+$((Y + H - 28))" +repage -resize 300% "$shots/status.png" &&
        tesseract "$shots/status.png" - --psm 6 2>/dev/null
}
check "the status bar reads Ready" bash -c '[[ "$1" == *Ready* ]]' _ "$(status_text)"

check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
