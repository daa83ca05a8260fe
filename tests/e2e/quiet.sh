#!/usr/bin/env bash
# A first start with a picture (the file-types question comes up by itself and is answered with
# Escape), a look, and closing through File, Exit print nothing on stderr: no message of the
# toolkit (Gtk-, Gdk-, GLib-, Pango-, wx's "Debug:", pixman's "*** BUG ***"), nor anything else.
# Run bare and under a window manager, which shows a new window in its own time.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
convert -size 640x480 gradient:navy-orange "$work/look.jpg"

"$KALIDROME" "$work/look.jpg" 2>"$work/stderr" & pid=$!
main=$(wait_window "^look.jpg - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
dialog=$(wait_window "^Extention tunning\$") || { echo "FAIL: no file-types question" >&2; exit 1; }
sleep 0.5
xdotool key Escape
check "Escape answers the file-types question" wait_gone "^Extention tunning\$"
sleep 0.5
xdotool windowfocus --sync "$main" key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
check "File, Exit ends the program" bash -c "! kill -0 $pid 2>/dev/null"
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
