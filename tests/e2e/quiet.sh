#!/usr/bin/env bash
# A first start with a picture (the file-types question comes up by itself and is answered with
# Escape), a look, and closing through File, Exit leave nothing from the toolkit on stderr: no
# Gtk-CRITICAL or Gtk-WARNING lines.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
convert -size 640x480 gradient:navy-orange "$work/look.jpg"

"$KALIDROME" "$work/look.jpg" 2>"$work/stderr" & pid=$!
main=$(wait_window "^look.jpg - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
dialog=$(wait_window "^Extention tunning\$") || { echo "FAIL: no file-types question" >&2; exit 1; }
xdotool windowfocus --sync "$dialog" key Escape
for _ in $(seq 1 50); do xdotool search --onlyvisible --name "^Extention tunning\$" >/dev/null || break; sleep 0.1; done
sleep 0.5
xdotool windowfocus --sync "$main" key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
check "File, Exit ends the program" bash -c "! kill -0 $pid 2>/dev/null"
stop_viewer $pid
check "no toolkit complaints on stderr" bash -c "! grep -E 'Gtk-(CRITICAL|WARNING)' '$work/stderr'"
grep -E 'Gtk-(CRITICAL|WARNING)' "$work/stderr" >&2
finish
