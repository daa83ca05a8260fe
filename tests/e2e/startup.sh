#!/usr/bin/env bash
# Start-up of the viewer: window, title, profile and folders; a file on the command line; no display.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
mkdir -p "$work/my pics"
root=$XDG_DATA_HOME/kalidrome/RootDir
decide_file_types

# First start: the untitled document, the profile and the three folders.
"$KALIDROME" & pid=$!
check "window titled 'Zero - Kalidrome'" window_title_is "Zero - Kalidrome"
check "profile holds the root" grep -qxF "RootDir=$root" "$ini"
check "[Paths] section" grep -qxF "[Paths]" "$ini"
for folder in "Collection" "Collection/Favourites" "Scan and play history"; do
    check "folder $folder" test -d "$root/$folder"
done
check "still running" kill -0 $pid
stop_viewer $pid

# A file named on the command line becomes the document; a path with spaces may arrive split.
convert -size 64x48 xc:red "$work/my pics/pic one.jpg"
"$KALIDROME" "$work/my pics/pic one.jpg" & pid=$!
check "title of the file given" window_title_is "pic one.jpg - Kalidrome"
stop_viewer $pid
(cd "$work" && exec "$KALIDROME" my pics/pic one.jpg) & pid=$!
check "relative path in several arguments" window_title_is "pic one.jpg - Kalidrome"
check "opened file in the recent-file list" grep -qxF "File1=$work/my pics/pic one.jpg" "$ini"
stop_viewer $pid

# File, Open: the chosen file becomes the document.
open_chosen() {  # open_chosen MAIN_WINDOW PATH
    xdotool windowfocus --sync "$1" key ctrl+o
    local dialog
    dialog=$(wait_window "^Open\$") || return 1
    # Typing a path that starts with "/" opens the chooser's location field.
    xdotool windowfocus --sync "$dialog" type --delay 10 "$2"
    sleep 0.3
    xdotool key Return
}
convert -size 32x32 xc:blue "$work/blue.bmp"
"$KALIDROME" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") && open_chosen "$main" "$work/blue.bmp"
check "Open dialog opens the chosen file" window_title_is "blue.bmp - Kalidrome"
# A name with double quotes: the path is taken as it is.
convert -size 32x32 xc:green "$work/say \"hi\".jpg"
open_chosen "$main" "$work/say \"hi\".jpg"
check "Open dialog opens a name with quotes" window_title_is "say \"hi\".jpg - Kalidrome"
stop_viewer $pid
"$KALIDROME" "$work/say \"hi\".jpg" & pid=$!
check "a name with quotes on the command line" window_title_is "say \"hi\".jpg - Kalidrome"
stop_viewer $pid

# A missing file: the framework's message, then the start ends unsuccessfully.
"$KALIDROME" "$work/missing.jpg" & pid=$!
if dialog=$(wait_window "^Kalidrome\$"); then
    passes=$((passes + 1))
    # No window manager here: focus the message box directly, then confirm it.
    xdotool windowfocus --sync "$dialog" key Return
else
    failures=$((failures + 1)); echo "FAIL: no message for a missing file" >&2
fi
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
wait $pid; status=$?
check "missing file ends the start (status $status)" test $status -ne 0

window_shown() { wait_window "$@" >/dev/null; }
# Sends SIGTERM and gives the process SECONDS to end, then kills it: `ended` is 1 when it ended by
# itself, `status` is its exit status.
end_by_sigterm() {  # end_by_sigterm PID SECONDS
    kill -TERM "$1"
    for _ in $(seq 1 $(($2 * 10))); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then ended=0; else ended=1; fi
    kill -KILL "$1" 2>/dev/null
    wait "$1"; status=$?
}
# SIGTERM while that message is open, before the main window: the same normal end as closing.
"$KALIDROME" "$work/missing.jpg" & pid=$!
check "SIGTERM before the window: the message is open" window_shown "^Kalidrome\$"
end_by_sigterm $pid 5
check "SIGTERM before the window: the start ends" test $ended -eq 1
check "SIGTERM before the window: a normal end (status $status)" test $status -eq 0

# SIGTERM while the first start's file-types question is open: an end like any other, and the
# question, never answered, writes nothing and comes again at the next start.
rm -f "$ini"
"$KALIDROME" & pid=$!
check "first-start question: asked" window_shown "^Extention tunning\$"
end_by_sigterm $pid 5
check "first-start question killed: a normal end (status $status)" test $status -eq 0
check "first-start question killed: nothing decided" bash -c "! grep -Eq '^(BMP|GIF|JPG|PCX|TGA|TIF)=' '$ini'"
"$KALIDROME" & pid=$!
check "first-start question killed: asked again at the next start" window_shown "^Extention tunning\$"
stop_viewer $pid
rm -f "$ini"; decide_file_types

# SIGTERM while a dialog runs over the window, in wx's loop or in GTK's own (the print dialog):
# the dialog is cancelled, then the window closes, with a normal end.
convert -size 64x48 xc:'#00ff00' "BMP3:$work/term.bmp"
for opened in "Print ctrl+p" "Open ctrl+o" "Keyboard shortcuts F1"; do
    title=${opened% *}; key=${opened##* }
    "$KALIDROME" "$work/term.bmp" 2>"$work/term.err" & pid=$!
    main=$(wait_window "^term\\.bmp - Kalidrome\$") || { check "$title: the window opens" false; stop_viewer $pid; continue; }
    sleep 0.5
    xdotool windowfocus --sync "$main" key "$key"
    check "$title: open" window_shown "^$title\$"
    sleep 0.5
    end_by_sigterm $pid 10
    check "SIGTERM over $title: a normal end (status $status)" test $status -eq 0
    check "SIGTERM over $title: no crash" bash -c "! grep -Eq 'free\(\)|Abort|double free|corrupted' '$work/term.err'"
done

# Without a display: a clear message and a failing exit status.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$KALIDROME" 2>&1 >/dev/null); status=$?
check "no display: non-zero exit" test $status -ne 0
check "no display: says so" grep -q "cannot open the display" <<<"$err"

finish
