#!/usr/bin/env bash
# Scan and play end to end: the folder chooser, Pause, the interval slider, Next, Stop while
# paused, a show that runs to its end through the single-instance hand-off, the scan history, and
# closing the program during a scan.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
history="$XDG_DATA_HOME/kalidrome/RootDir/Scan and play history"
decide_file_types
mkdir -p "$work/warm up" "$work/My Trip" "$shots"
for i in $(seq 1 12); do convert -size 40x30 xc:green "$work/warm up/w$i.bmp"; done
for name in a b c; do convert -size 40x30 xc:red "$work/My Trip/$name.bmp"; done

# Fill colours of our toolbar pictures (src/resources/Artwork.cpp).
scan_folder="rgb(232,184,48)"
next_arrow="rgb(30,100,200)"
pause_bars="rgb(180,40,30)"

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$1"; }
# "W H X Y" of where the colour shows in an image; fails when it does not.
box_of() {  # box_of IMAGE COLOUR
    local b
    b=$(convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format "%@" info:)
    case $b in 0x0*) return 1 ;; esac
    local w=${b%%x*} r=${b#*x}; local h=${r%%+*}; r=${r#*+}
    echo "$w $h ${r%%+*} ${r#*+}"
}
has_colour() { box_of "$1" "$2" >/dev/null; }
lacks_colour() { ! box_of "$1" "$2" >/dev/null; }
# Clicks the middle of the toolbar picture of that colour, or DX pixels right of it.
click_tool() {  # click_tool COLOUR [DX]
    local w h x y
    shot "$shots/click.png"
    read -r w h x y < <(box_of "$shots/click.png" "$1") || return 1
    xdotool mousemove $((X + x + w / 2 + ${2:-0})) $((Y + y + h / 2)) click 1
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
# The folder chooser takes a path in its location field (Ctrl+L opens it; keys typed before it
# is there are lost); Return accepts the folder.
choose_folder() {  # choose_folder PATH
    local dialog
    dialog=$(wait_window "^Choise sliding folder and press OK button\$" 10) || return 1
    sleep 0.5
    xdotool windowfocus --sync "$dialog" key ctrl+l
    sleep 0.5
    xdotool type "$1/"
    sleep 0.3
    xdotool key Return
}
title() { xdotool getwindowname "$main"; }
title_changes_from() {  # title_changes_from TITLE [SECONDS]
    for _ in $(seq 1 $((${2:-5} * 10))); do [ "$(title)" != "$1" ] && return 0; sleep 0.1; done
    return 1
}
worker_alive() { grep -qx kalidrome-scan /proc/"$pid"/task/*/comm 2>/dev/null; }
worker_gone_within() {  # worker_gone_within TENTHS_OF_A_SECOND
    for _ in $(seq 1 "$1"); do worker_alive || return 0; sleep 0.1; done
    ! worker_alive
}
lnk_target() { lnkinfo "$1" 2>/dev/null | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p'; }

"$KALIDROME" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"  # X Y WIDTH HEIGHT
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.5
shot "$shots/start.png"
read -r _ scan_h scan_x scan_y < <(box_of "$shots/start.png" "$scan_folder")
# The toolbar from the Scan and play button on (where Next, Pause and the slider appear); the
# buttons left of it may show the keyboard focus after a dialog.
toolbar() {  # toolbar IMAGE OUTPUT
    # It stops short of the link banner, which plays at the right end.
    convert "$1" -crop "$((WIDTH - scan_x + 6 - 90))x$((scan_h + 16))+$((scan_x - 6))+$((scan_y - 8))" +repage "$2"
}
toolbar "$shots/start.png" "$shots/toolbar-start.png"

# A cancelled chooser starts nothing.
click_tool "$scan_folder"
dialog=$(wait_window "^Choise sliding folder and press OK button\$" 10)
check "the folder chooser opens with its title" test -n "$dialog"
sleep 0.5
xdotool windowfocus --sync "$dialog" key Escape
sleep 0.5
shot "$shots/cancelled.png"
toolbar "$shots/cancelled.png" "$shots/toolbar-cancelled.png"
check "cancelled: the toolbar is as before (no Next, no Pause, button unchecked)" \
    test "$(compare -metric AE "$shots/toolbar-start.png" "$shots/toolbar-cancelled.png" null: 2>&1)" = 0
check "cancelled: no worker" bash -c "! grep -qx kalidrome-scan /proc/$pid/task/*/comm"

# A show paused at once, its interval set to one tick on the slider right of Pause.
click_tool "$scan_folder"
choose_folder "$work/warm up"
check "a show starts: its first images come" wait_window "^w[0-9]+\\.bmp - Kalidrome\$" 10 >/dev/null
check "a show starts: the worker walks" worker_alive
click_tool "$pause_bars"
click_tool "$pause_bars" 90
xdotool key Home
sleep 0.5
held=$(title)
sleep 2
check "paused: the image stays ($held)" test "$(title)" = "$held"
shot "$shots/paused.png"
check "paused: Next and Pause are shown" bash -c "$(declare -f box_of); box_of '$shots/paused.png' '$next_arrow' >/dev/null && box_of '$shots/paused.png' '$pause_bars' >/dev/null"
click_tool "$next_arrow"
check "paused: Next shows the next image" title_changes_from "$held" 5
check "the scan is recorded in the history" test "$(lnk_target "$history/warm up.lnk")" = "$work/warm up"

# Stop while paused: no advance will come, and yet the worker ends at once.
click_tool "$scan_folder"
check "Stop while paused: the worker is gone within a second" worker_gone_within 10
stopped=$(title)
sleep 1
check "Stop: no image follows" test "$(title)" = "$stopped"

# A show that runs to its end, one image per tick, each handed over by a start of the program.
xprop -spy -id "$main" WM_NAME >"$shots/titles" & spy=$!
sleep 0.3
click_tool "$scan_folder"
choose_folder "$work/My Trip"
info=$(wait_window "^Information\$" 20)
check "the end of the walk: the Information box" test -n "$info"
# The last image is handed over without a wait, so the box may come before it is shown.
window_title_is "c.bmp - Kalidrome" 5
kill $spy
titles=$(sed -n 's/^WM_NAME(STRING) = "\(.*\) - Kalidrome"$/\1/p' "$shots/titles" | uniq | tail -n +2 | paste -sd,)
check "the title went through the folder's images in order: $titles" test "$titles" = "a.bmp,b.bmp,c.bmp"
check "history shortcut names the folder by its last component" test "$(lnk_target "$history/My Trip.lnk")" = "$work/My Trip"
check "at most the last started program is not yet collected" \
    test "$(ps --ppid "$pid" -o stat= | grep -c '^Z')" -le 1
xdotool windowfocus --sync "$info" key Return
sleep 1
shot "$shots/end.png"
toolbar "$shots/end.png" "$shots/toolbar-end.png"
check "after the box: Next is hidden" lacks_colour "$shots/end.png" "$next_arrow"
check "after the box: Pause is hidden" lacks_colour "$shots/end.png" "$pause_bars"
check "after the box: the toolbar is as at start (slider hidden, button unchecked)" \
    test "$(compare -metric AE "$shots/toolbar-start.png" "$shots/toolbar-end.png" null: 2>&1)" = 0
check "after the box: the worker has ended" worker_gone_within 10
check "the last image stays shown" test "$(title)" = "c.bmp - Kalidrome"

# Closing the program during a scan stops the worker and ends normally.
click_tool "$scan_folder"
choose_folder "$work/warm up"
wait_window "^w[0-9]+\\.bmp - Kalidrome\$" 10 >/dev/null
check "a new show walks" worker_alive
xdotool windowfocus --sync "$main" key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 1 30); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
check "closed during a scan: the program ends" bash -c "! kill -0 $pid 2>/dev/null"
wait $pid
check "closed during a scan: a normal end" test $? -eq 0
stop_viewer $pid
finish
