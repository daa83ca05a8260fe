#!/usr/bin/env bash
# Scan and play end to end, run bare and under a window manager: the folder chooser, the pace of
# a show (each picture a whole interval, in the walk's order, subfolders and the last picture
# included), Pause and its release, the interval slider, Next, Stop while paused, a file that
# cannot be opened, a show that runs to its end through the single-instance hand-off, the scan
# history, closing the program during a scan, and no GTK complaints on the way.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
history="$XDG_DATA_HOME/kalidrome/RootDir/Scan and play history"
decide_file_types
mkdir -p "$work/warm up" "$work/My Trip" "$shots"
for i in $(seq 1 12); do convert -size 40x30 xc:green "$work/warm up/w$i.bmp"; done
for name in a b c; do convert -size 40x30 xc:red "$work/My Trip/$name.bmp"; done
# Between a.bmp and b.bmp in the listing: a link to nothing.
ln -s "$work/nowhere.bmp" "$work/My Trip/b gone.bmp"
mkdir -p "$work/five/b_sub" "$work/eight"
for name in a1.jpg a2.gif b_sub/b1.bmp b_sub/b2.tga c1.pcx; do convert -size 40x30 xc:blue "$work/five/$name"; done
# Listed as a file manager lists them, whatever the case.
eight="Alpha.bmp beta.gif Chi.jpg delta.pcx Eta.tga gamma.tif Iota.bmp kappa.jpg"
for name in $eight; do convert -size 40x30 xc:yellow "$work/eight/$name"; done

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
# is there are lost); Return accepts the folder. The field completes "PATH/" inline with the
# folder's only subfolder, which Return would take: Delete drops the completion first.
choose_folder() { choose_folder_in "Choise sliding folder and press OK button" "$1"; }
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
# Notes "SECONDS TITLE" at every change of the main window's title, until `kill $spy`.
spy_titles() {  # spy_titles FILE
    xprop -spy -id "$main" WM_NAME > >(while IFS= read -r line; do
        printf '%s %s\n' "$(date +%s.%N)" "$(sed -n 's/^WM_NAME(STRING) = "\(.*\) - Kalidrome"$/\1/p' <<<"$line")"
    done >"$1") &
    spy=$!
}
# From such notes and the moment the show ended: "TITLE SECONDS" for each picture after the
# first note (the title the show started from), how long it stayed.
shown_for() {  # shown_for FILE END
    awk -v end="$2" '{ t = $1; sub(/^[^ ]* /, ""); if (NR > 1 && $0 != title) { if (n) printf "%s %.2f\n", title, t - since; n++ } if ($0 != title) { title = $0; since = t } }
        END { if (n) printf "%s %.2f\n", title, end - since }' "$1"
}
# Plays FOLDER to its end at the interval set and checks the pictures came in the order given,
# each for at least MIN seconds, the last one too, and that the window stays on the last.
play_and_time() {  # play_and_time FOLDER MIN NAME...
    local folder=$1 min=$2; shift 2
    local expected
    expected=$(printf '%s,' "$@"); expected=${expected%,}
    spy_titles "$shots/timed"
    sleep 0.3
    click_tool "$scan_folder"
    choose_folder "$folder"
    local box
    box=$(wait_window "^Information\$" $(($# * 3 + 10)))
    local end
    end=$(date +%s.%N)
    kill $spy
    check "$(basename "$folder"): the show comes to its end" test -n "$box"
    shown_for "$shots/timed" "$end" >"$shots/shown"
    local seen
    seen=$(cut -d' ' -f1 "$shots/shown" | paste -sd,)
    check "$(basename "$folder"): the pictures in the walk's order: $seen" test "$seen" = "$expected"
    check "$(basename "$folder"): each picture shown for at least $min s: $(paste -sd' ' "$shots/shown")" \
        awk -v min="$min" '$2 < min { bad = 1 } END { exit bad }' "$shots/shown"
    check "$(basename "$folder"): the window stays on the last picture" test "$(title)" = "${!#} - Kalidrome"
    xdotool windowfocus --sync "$box" key Return
    sleep 0.5
}
lnk_target() { lnkinfo "$1" 2>/dev/null | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p'; }

"$KALIDROME" 2>"$shots/stderr" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
started_lines=$(wc -l <"$shots/stderr")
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

# At the interval of every start (1 s): the folder with a subfolder, then eight pictures whose
# names differ in case. The first picture is not replaced by an advance counted before the show,
# the last of a folder stays, and the hand-offs arrive in order.
play_and_time "$work/five" 0.8 a1.jpg a2.gif b1.bmp b2.tga c1.pcx
play_and_time "$work/eight" 0.8 $eight

# A show paused at once: released after a while, the next image comes a whole interval later
# (1 s), not at once. Then paused again, its interval set to one tick on the slider right of Pause.
click_tool "$scan_folder"
choose_folder "$work/warm up"
check "a show starts: its first images come" wait_window "^w[0-9]+\\.bmp - Kalidrome\$" 10 >/dev/null
check "a show starts: the worker walks" worker_alive
click_tool "$pause_bars"
sleep 2
held=$(title)
click_tool "$pause_bars"
released=$(date +%s.%N)
title_changes_from "$held" 5
next_came=$(date +%s.%N)
check "released Pause: the next image a whole interval later ($released .. $next_came)" \
    awk -v a="$released" -v b="$next_came" 'BEGIN { exit !(b - a >= 0.8) }'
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

# A show that runs to its end, one image per tick, each handed over by a start of the program;
# the link to nothing is passed over with no box (a box of the program has its title alone).
xprop -spy -id "$main" WM_NAME >"$shots/titles" & spy=$!
sleep 0.3
click_tool "$scan_folder"
choose_folder "$work/My Trip"
info=$(wait_window "^Information\$" 20)
check "the end of the walk: the Information box" test -n "$info"
check "the end of the walk: the last image is shown" test "$(title)" = "c.bmp - Kalidrome"
kill $spy
titles=$(sed -n 's/^WM_NAME(STRING) = "\(.*\) - Kalidrome"$/\1/p' "$shots/titles" | uniq | tail -n +2 | paste -sd,)
check "the title went through the folder's images in order: $titles" test "$titles" = "a.bmp,b.bmp,c.bmp"
check "the link to nothing: no message box" bash -c "! xdotool search --onlyvisible --name '^Kalidrome\$' >/dev/null 2>&1"
check "history shortcut names the folder by its last component" test "$(lnk_target "$history/My Trip.lnk")" = "$work/My Trip"
check "every started program is collected" test "$(ps --ppid "$pid" -o stat= | grep -c '^Z')" -eq 0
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
if kill -0 $pid 2>/dev/null; then
    stop_viewer $pid
else
    wait $pid
    check "closed during a scan: a normal end" test $? -eq 0
fi
check "no GTK complaints around the chooser and the shows: $(tail -n +$((started_lines + 1)) "$shots/stderr" | grep -m 3 Gtk-)" \
    bash -c "! tail -n +$((started_lines + 1)) '$shots/stderr' | grep -q -e Gtk-CRITICAL -e Gtk-WARNING"
finish
