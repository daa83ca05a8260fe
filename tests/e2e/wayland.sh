#!/usr/bin/env bash
# Native Wayland (GDK_BACKEND=wayland) under weston. With its X11 back end in the test's X server
# (which gives it a seat): the window and its picture, a dialog, the context menu's clipboard
# read by wl-paste (so the menu works), the hand-off to the running instance, a quiet start and a clean end on
# SIGTERM. With its headless back end (no seat: no pointer, no keyboard): the file-types dialog
# of the first start opens without a crash, and SIGTERM still ends the program cleanly.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
convert -size 100x100 xc:'#ff0000' "$work/red.bmp"
convert -size 100x100 xc:'#0000ff' "$work/blue.bmp"

start_weston() {  # start_weston BACKEND SOCKET: sets $weston
    weston --backend="$1" --socket="$2" --idle-time=0 --width=800 --height=600 >"$work/weston-$2.log" 2>&1 &
    weston=$!
    for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/$2" ] && return 0; sleep 0.1; done
    echo "FAIL: weston ($1) did not start" >&2; cat "$work/weston-$2.log" >&2
    return 1
}
# A command as a client of that compositor alone: "${seat[@]}" COMMAND... (started in the
# background, its process id is the command's own).
seat=(env -u DISPLAY WAYLAND_DISPLAY=wayland-seat GDK_BACKEND=wayland)
headless=(env -u DISPLAY WAYLAND_DISPLAY=wayland-headless GDK_BACKEND=wayland)
# The pure pixels of one colour on the X server's screen (weston's output): "COUNT WxH".
colour() {
    import -window root "$work/screen.png" &&
        convert "$work/screen.png" -fill black +opaque "$1" -fill white -opaque "$1" -trim \
            -format '%[fx:round(mean*w*h)] %wx%h' info: 2>/dev/null
}
shows() { test "$(colour "$1")" = "10000 100x100"; }  # shows COLOUR: the 100 x 100 picture
# A start or a hand-off may take long on a loaded machine: waited for as windows are.
shows_soon() {  # shows_soon COLOUR
    local deadline=$(($(now_ms) + 20000))
    until shows "$1"; do [ "$(now_ms)" -lt $deadline ] || return 1; sleep 0.2; done
}
# Whether more than that many pixels of the window's middle (below the toolbar and its animated
# banner) differ from $work/before.png.
changed_more_than() {
    import -window root -crop 600x300+100+250 +repage "$work/now.png" &&
        convert "$work/before.png" -crop 600x300+100+250 +repage "$work/before-middle.png" &&
        test "$(compare -metric AE "$work/before-middle.png" "$work/now.png" null: 2>&1)" -gt "$1"
}
export -f changed_more_than
export work
ended_cleanly() {  # ended_cleanly PID: SIGTERM ends it, with status 0, within a few seconds
    kill -TERM "$1"
    for _ in $(seq 1 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && { echo "still running after SIGTERM" >&2; kill -KILL "$1"; return 1; }
    wait "$1" || { echo "ended with status $?" >&2; return 1; }
}

decide_file_types
if start_weston x11-backend.so wayland-seat; then
    "${seat[@]}" "$KALIDROME" "$work/red.bmp" 2>"$work/stderr" & pid=$!
    check "the window shows the picture" shows_soon '#FF0000'
    # A click on the picture gives the window the keyboard, then F1.
    xdotool mousemove 400 300 click 1 sleep 0.5
    import -window root "$work/before.png"
    xdotool key F1
    check "a dialog: Keyboard shortcuts over the window" eventually changed_more_than 10000
    xdotool key Escape
    check "Escape closes it" eventually bash -c '! changed_more_than 1000'
    check "hand-off to the running instance ends at once" "${seat[@]}" timeout 5 "$KALIDROME" "$work/blue.bmp"
    check "the running window shows the handed file" shows_soon '#0000FF'
    # The context menu over the picture, then its second command.
    xdotool mousemove 400 300 sleep 0.5 click 3 sleep 1 key Down Down Return
    check "the clipboard offers PNG and BMP" eventually bash -c \
        'test "$(WAYLAND_DISPLAY=wayland-seat wl-paste -l 2>/dev/null | sort | tr "\n" " ")" = "image/bmp image/png "'
    check "wl-paste reads the picture as PNG" bash -c '
        WAYLAND_DISPLAY=wayland-seat timeout 5 wl-paste -t image/png >"$1" &&
        test "$(convert "$1" -format "%m %wx%h %[pixel:p{50,50}]" info:)" = "PNG 100x100 srgb(0,0,255)"' _ "$work/pasted.png"
    check "SIGTERM ends it cleanly" ended_cleanly $pid
    check "a start prints nothing" test ! -s "$work/stderr"
    kill $weston; wait $weston 2>/dev/null
fi

# A first start (the file-types question opens) on a compositor without a seat.
rm -f "$ini"
if start_weston headless-backend.so wayland-headless; then
    "${headless[@]}" "$KALIDROME" "$work/red.bmp" 2>"$work/stderr-headless" & pid=$!
    # The dialog's opening records the types' state at once.
    check "headless: the first start's dialog opened" bash -c '
        for _ in $(seq 1 200); do grep -qs "^BMP=0" "$1" && exit 0; sleep 0.1; done; exit 1' _ "$ini"
    sleep 1
    check "headless: still running with the dialog open" kill -0 $pid
    check "headless: SIGTERM ends it cleanly" ended_cleanly $pid
    check "headless: no crash reported" bash -c '! grep -qi "segmentation\|abort" "$1"' _ "$work/stderr-headless"
    kill $weston; wait $weston 2>/dev/null
fi
finish
