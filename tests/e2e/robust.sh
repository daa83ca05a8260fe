#!/usr/bin/env bash
# Hostile files and a broken machine: special files never hang the window, a hung instance never
# swallows a file, unwritable settings (a read-only folder or file) still give one window, and
# errors never stack boxes.
set -u
KALIDROME=$1
MAKE_SHORTCUT=$2
. "$(dirname "$0")/lib.sh"
decide_file_types
for name in good later; do convert -size 16x16 xc:red "$work/$name.jpg"; done
mounted=()
cleanup() { for m in "${mounted[@]}"; do umount "$m" 2>/dev/null; done; }
trap cleanup EXIT

hand_off() { env -u DISPLAY timeout 5 "$KALIDROME" "$@"; }
boxes() { xdotool search --onlyvisible --name "^Kalidrome\$" 2>/dev/null | wc -l; }
# The one message box: waits for it (up to SECONDS) and confirms it.
confirm_box() {
    local box
    box=$(wait_window "^Kalidrome\$" "${1:-10}") || return 1
    xdotool windowfocus --sync "$box" key Return
    for _ in $(seq 1 50); do [ "$(boxes)" -eq 0 ] && return 0; sleep 0.1; done
    return 1
}
# A hang shows no box at all; the few seconds allowed are for a machine busy with other tests.
box_promptly() { wait_window "^Kalidrome\$" "${1:-3}" >/dev/null; }

special="$work/special"
mkdir -p "$special/scan"
mkfifo "$special/pipe.jpg" "$special/x.lnk" "$special/scan/pipe.jpg"
ln -s /dev/zero "$special/zero.jpg"
mkdir "$special/folder.jpg"
ln -s "$special/nothing.jpg" "$special/dangling.jpg"
python3 -c 'import socket,sys,time; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(1); time.sleep(600)' \
    "$special/socket.jpg" & holder=$!
for _ in $(seq 1 50); do [ -S "$special/socket.jpg" ] && break; sleep 0.1; done
"$MAKE_SHORTCUT" "$special/pipe.jpg" "$special/to-pipe.lnk"

# A pipe named on the command line of a first start: the message at once, then the start ends as
# for a missing file.
"$KALIDROME" "$special/pipe.jpg" & first=$!
check "first start with a pipe: a message" box_promptly 10
confirm_box 2
for _ in $(seq 1 30); do kill -0 $first 2>/dev/null || break; sleep 0.1; done
check "first start with a pipe: the start ends" bash -c "! kill -0 $first 2>/dev/null"
stop_viewer $first

# Given as a picture on the command line of the first start, then handed to the running window;
# each ends with a message at once, and the next good file is shown.
"$KALIDROME" "$work/later.jpg" & pid=$!
window_title_is "later.jpg - Kalidrome" 10
for f in pipe.jpg zero.jpg folder.jpg socket.jpg dangling.jpg x.lnk to-pipe.lnk; do
    check "$f: the start ends at once" hand_off "$special/$f"
    check "$f: a message at once" box_promptly
    confirm_box 2
    check "$f: a later good start shows its file" hand_off "$work/good.jpg"
    check "$f: good file shown" window_title_is "good.jpg - Kalidrome" 5
    hand_off "$work/later.jpg"; window_title_is "later.jpg - Kalidrome" 5
done
# 100 hand-offs of missing files: one box, never a hundred.
for i in $(seq 1 100); do hand_off "$work/missing-$i.jpg" & done
wait $(jobs -p | grep -vx "$pid" | grep -vx "$holder") 2>/dev/null
sleep 1
check "100 missing files: one box" test "$(boxes)" -eq 1
confirm_box 5
check "100 missing files: none left open" test "$(boxes)" -eq 0
check "100 missing files: the instance lives" kill -0 $pid
stop_viewer $pid

# The settings file as a special file: the window comes with a message; the file stays.
for f in pipe.jpg zero.jpg folder.jpg socket.jpg; do
    rm -f "$ini"
    ln -s "$special/$f" "$ini"
    "$KALIDROME" "$work/good.jpg" 2>"$work/stderr" & pid=$!
    check "settings as $f: the window shows the file" window_title_is "good.jpg - Kalidrome" 10
    check "settings as $f: told in the window" confirm_box 5
    check "settings as $f: told on stderr" grep -q "cannot be used" "$work/stderr"
    check "settings as $f: a later start reaches the window" hand_off "$work/later.jpg"
    check "settings as $f: later file shown" window_title_is "later.jpg - Kalidrome" 5
    check "settings as $f: still the link" test -L "$ini"
    stop_viewer $pid
done
rm -f "$ini"; decide_file_types

# A listening socket that never accepts under ClassName: the start shows its file in a window of
# its own within 10 s (not waiting on the hung one), and does not end (successfully) before that.
hung="$XDG_RUNTIME_DIR/kalidrome-hung"
python3 -c 'import socket,sys,time; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(8); time.sleep(600)' \
    "$hung" & hungpid=$!
for _ in $(seq 1 50); do [ -S "$hung" ] && break; sleep 0.1; done
sed -i '/^ClassName=/d' "$ini"; printf '[Frame]\nClassName=kalidrome-hung\n' >>"$ini"
start=$SECONDS
"$KALIDROME" "$work/good.jpg" 2>"$work/stderr" & pid=$!
check "hung instance: the file in a window of its own within 10 s" window_title_is "good.jpg - Kalidrome" 10
check "hung instance: the start has not ended" kill -0 $pid
check "hung instance: said on stderr" grep -q "did not take the file" "$work/stderr"
check "hung instance: its socket stays" test -S "$hung"
check "hung instance: the new window is reachable" hand_off "$work/later.jpg"
check "hung instance: later file shown" window_title_is "later.jpg - Kalidrome" 5
stop_viewer $pid
kill $hungpid $holder 2>/dev/null

# A settings folder that cannot be written: two starts give one window, and the window says why.
folder=$(dirname "$ini")
rm -rf "$folder"; mkdir -p "$folder"
if [ "$(id -u)" -eq 0 ]; then
    mount -t tmpfs -o ro,size=64k tmpfs "$folder" && mounted+=("$folder")
else
    chmod 0555 "$folder"
fi
"$KALIDROME" "$work/good.jpg" & pid=$!
check "read-only settings: the window" window_title_is "good.jpg - Kalidrome" 10
check "read-only settings: told once in the window" confirm_box 5
check "read-only settings: the second start hands over" hand_off "$work/later.jpg"
check "read-only settings: shown by the first window" window_title_is "later.jpg - Kalidrome" 5
check "read-only settings: one window" test "$(xdotool search --onlyvisible --name ' - Kalidrome$' | wc -l)" -eq 1
check "read-only settings: no second box" test "$(boxes)" -eq 0
stop_viewer $pid
cleanup; mounted=(); chmod 0755 "$folder" 2>/dev/null

# A settings file made read-only in a writable folder (the owner's bits decide, for root too):
# never replaced, told once in the window; the hand-off still works.
rm -rf "$folder"; decide_file_types
chmod 0444 "$ini"
before=$(cat "$ini")
"$KALIDROME" "$work/good.jpg" 2>"$work/stderr" & pid=$!
check "read-only file: the window" window_title_is "good.jpg - Kalidrome" 10
check "read-only file: told once in the window" confirm_box 5
check "read-only file: told on stderr" grep -q "read-only" "$work/stderr"
check "read-only file: the second start hands over" hand_off "$work/later.jpg"
check "read-only file: shown by the first window" window_title_is "later.jpg - Kalidrome" 5
check "read-only file: one window" test "$(xdotool search --onlyvisible --name ' - Kalidrome$' | wc -l)" -eq 1
check "read-only file: no second box" test "$(boxes)" -eq 0
check "read-only file: unchanged" test "$(cat "$ini")" = "$before"
check "read-only file: still read-only" test "$(stat -c %a "$ini")" = 444
stop_viewer $pid
finish
