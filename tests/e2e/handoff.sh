#!/usr/bin/env bash
# The single-instance hand-off: later starts hand their command line to the running window and
# end at once; the running window shows each file in turn.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
mkdir -p "$work/my pics"
decide_file_types
for name in first other quoted shown a b c d; do convert -size 16x16 xc:red "$work/$name.jpg"; done
convert -size 16x16 xc:blue "$work/my pics/pic one.bmp"

entry() { sed -n "s/^$1=//p" "$ini"; }
window_shown() { wait_window "$@" >/dev/null; }
no_window() { ! wait_window "$@" >/dev/null; }
# A later start: must end by itself, successfully, and without a display of its own.
hand_off() { env -u DISPLAY timeout 5 "$KALIDROME" "$@"; }
# The instance channels' sockets (other programs, the accessibility bus, keep theirs here too).
channels() { find "$XDG_RUNTIME_DIR" -type s -name "kalidrome-*"; }
# The framework's message about a file that cannot be opened: confirm it.
confirm_message() {
    local box
    box=$(wait_window "^Kalidrome\$" "${1:-10}") || return 1
    xdotool windowfocus --sync "$box" key Return
}

"$KALIDROME" & pid=$!
check "running instance" window_title_is "Zero - Kalidrome"

# No argument while nothing is shown: the window only comes forward.
check "no argument: ends at once" hand_off
check "no argument: LoadingFile empty" grep -qxF "LoadingFile=" "$ini"
sleep 0.5
check "no argument: still the empty document" window_title_is "Zero - Kalidrome" 1

check "a file: ends at once" hand_off "$work/other.jpg"
check "a file: shown by the running window" window_title_is "other.jpg - Kalidrome"
check "a file: LoadingFile holds it" test "$(entry LoadingFile)" = "$work/other.jpg"

# A path with spaces, as one argument (the slide show) and split into several (a shell).
hand_off "$work/my pics/pic one.bmp"
check "path with spaces" window_title_is "pic one.bmp - Kalidrome"
hand_off "$work/other.jpg"
# shellcheck disable=SC2086
hand_off $work/my pics/pic one.bmp
check "path with spaces in several arguments" window_title_is "pic one.bmp - Kalidrome"

# The shell's quoted argument arrives as it was given; the open route takes the quotes off.
check "quoted: ends at once" hand_off "\"$work/quoted.jpg\""
check "quoted: LoadingFile keeps the quotes" test "$(entry LoadingFile)" = "\"$work/quoted.jpg\""
check "quoted: shown" window_title_is "quoted.jpg - Kalidrome"

# The file already shown is not loaded again: gone from the disk, it is still not missed.
hand_off "$work/shown.jpg"
window_title_is "shown.jpg - Kalidrome"
rm "$work/shown.jpg"
hand_off "$work/shown.jpg"
check "file already shown: no reload, no message" bash -c '! xdotool search --onlyvisible --name "^Kalidrome\$" >/dev/null 2>&1 && sleep 1 && ! xdotool search --onlyvisible --name "^Kalidrome\$" >/dev/null 2>&1'
check "file already shown: still shown" window_title_is "shown.jpg - Kalidrome" 1

# No argument while a file is shown: the window only comes forward, no message, the picture stays.
hand_off
check "no argument with a file shown: no message" no_window "^Kalidrome\$" 2
check "no argument with a file shown: picture stays" window_title_is "shown.jpg - Kalidrome"

# Quotes in a file name: as one argument, and in the quotes the shell puts around a path.
convert -size 16x16 xc:red "$work/say \"hi\".jpg"
check "quote in a name: ends at once" hand_off "$work/say \"hi\".jpg"
check "quote in a name: shown" window_title_is "say \"hi\".jpg - Kalidrome"
hand_off "$work/a.jpg"
hand_off "\"$work/say \"hi\".jpg\""
check "quote in a quoted name: shown" window_title_is "say \"hi\".jpg - Kalidrome"

# A quick burst: every file opened, in order.
for name in a b c d; do hand_off "$work/$name.jpg"; done
check "burst: the last one shown" window_title_is "d.jpg - Kalidrome"
check "burst: all opened in order" test "$(entry File1)$(entry File2)$(entry File3)$(entry File4)" = \
    "$work/d.jpg$work/c.jpg$work/b.jpg$work/a.jpg"
check "burst: instance alive" kill -0 $pid

# A relative path means a file in the folder the later start was made in, not the instance's.
mkdir -p "$work/elsewhere"
convert -size 16x16 xc:green "$work/elsewhere/near.jpg"
check "relative path: the start ends at once" bash -c 'cd "$1" && env -u DISPLAY timeout 5 "$2" near.jpg' _ "$work/elsewhere" "$KALIDROME"
check "relative path: taken from the starting folder" window_title_is "near.jpg - Kalidrome"
check "relative path: recorded as the full path" test "$(entry File1)" = "$work/elsewhere/near.jpg"

# A peer of the same user that connects and never writes holds up no start: the file goes to the
# window at once, and it stays the one window when the peer lets go.
stalled_ready=$work/stalled-ready
python3 -c 'import socket,sys,time
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1]); open(sys.argv[2], "w").close(); time.sleep(600)' \
    "$XDG_RUNTIME_DIR/$(entry ClassName)" "$stalled_ready" & staller=$!
for _ in $(seq 1 50); do [ -e "$stalled_ready" ] && break; sleep 0.1; done
check "stalled peer: it is connected" test -e "$stalled_ready"
check "stalled peer: a start still ends at once" hand_off "$work/a.jpg"
check "stalled peer: the file shown by the window" window_title_is "a.jpg - Kalidrome" 5
kill $staller; wait $staller 2>/dev/null
check "stalled peer: one window" test "$(xdotool search --onlyvisible --name ' - Kalidrome$' | wc -l)" -eq 1
check "stalled peer: later hand-offs reach the window" hand_off "$work/b.jpg"
check "stalled peer: the later file shown" window_title_is "b.jpg - Kalidrome" 5

# Killed outright, the instance leaves its name behind: the next start runs as a full instance.
stale=$(entry ClassName)
kill -KILL $pid; wait $pid 2>/dev/null
check "killed: its socket is left" test -S "$XDG_RUNTIME_DIR/$stale"
"$KALIDROME" "$work/first.jpg" & pid=$!
check "after a kill: the next start has a window of its own" window_title_is "first.jpg - Kalidrome"
check "after a kill: the same fixed name is published again" test "$(entry ClassName)" = "$stale"
check "after a kill: one socket, the new instance's" test "$(channels | wc -l)" -eq 1
hand_off "$work/other.jpg"
check "after a kill: hand-off reaches the new instance" window_title_is "other.jpg - Kalidrome"
# File, Exit: the normal end takes the socket away.
xdotool windowfocus --sync "$(wait_window "^other.jpg - Kalidrome\$")" key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
check "File, Exit ends the instance" bash -c "! kill -0 $pid 2>/dev/null"
stop_viewer $pid
check "ended normally: its socket is gone" test -z "$(channels)"

# A link planted under the channel's name is never followed: whatever listens where it points
# gets nothing, and the start becomes the instance under its name.
decoy=$work/decoy.sock
python3 -c 'import socket,sys
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(8)
while True:
    c, _ = s.accept(); c.settimeout(2)
    try: data = c.recv(65536)
    except OSError: data = b""
    open(sys.argv[2], "ab").write(data or b"connected\n")' "$decoy" "$work/decoy.txt" & decoypid=$!
for _ in $(seq 1 50); do [ -S "$decoy" ] && break; sleep 0.1; done
planted=$XDG_RUNTIME_DIR/kalidrome-instance
ln -s "$decoy" "$planted"
sed -i 's/^ClassName=.*/ClassName=kalidrome-instance/' "$ini"
"$KALIDROME" "$work/first.jpg" & pid=$!
check "planted link: the start has a window of its own" window_title_is "first.jpg - Kalidrome"
check "planted link: nothing reached its target" test ! -e "$work/decoy.txt"
check "planted link: replaced by the instance's own socket" bash -c "test -S '$planted' && test ! -L '$planted'"
hand_off "$work/other.jpg"
check "planted link: hand-off reaches the new instance" window_title_is "other.jpg - Kalidrome"
check "planted link: still nothing at its target" test ! -e "$work/decoy.txt"
stop_viewer $pid
kill $decoypid 2>/dev/null; wait $decoypid 2>/dev/null

# Asked to end by a signal, with or without a message box open: the same normal end.
for sig in TERM INT; do
    "$KALIDROME" "$work/first.jpg" & pid=$!
    window_title_is "first.jpg - Kalidrome"
    check "SIG$sig: its socket is there while it runs" test -n "$(channels)"
    if [ $sig = TERM ]; then
        hand_off "$work/missing.jpg"
        check "SIGTERM: a message box is open" window_shown "^Kalidrome\$" 10
    fi
    kill -$sig $pid
    for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    check "SIG$sig ends the instance" bash -c "! kill -0 $pid 2>/dev/null"
    kill -KILL $pid 2>/dev/null
    wait $pid; rc=$?
    check "SIG$sig: a normal end (status $rc)" test $rc -eq 0
    check "SIG$sig: its socket is gone" test -z "$(channels)"
done

# Five starts at the same moment with five files and no instance (a file manager opening five
# selected files), at the very first start: one window, which shows the files in turn and asks
# the file-types question once.
rm -f "$ini"
pids=()
for name in a b c d first; do "$KALIDROME" "$work/$name.jpg" & pids+=($!); done
check "simultaneous starts: the file-types question" window_shown "^Extention tunning\$" 20
sleep 2
check "simultaneous starts: asked once" test "$(xdotool search --onlyvisible --name '^Extention tunning$' | wc -l)" -eq 1
xdotool key --window "$(wait_window '^Extention tunning$')" Escape
for _ in $(seq 1 50); do
    [ "$(for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && echo "$p"; done | wc -l)" -le 1 ] && break
    sleep 0.1
done
running=()
for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && running+=("$p"); done
check "simultaneous starts: one process stays" test ${#running[@]} -eq 1
check "simultaneous starts: one window" test "$(xdotool search --onlyvisible --name ' - Kalidrome$' | wc -l)" -eq 1
check "simultaneous starts: it shows one of the files" window_shown "^(a|b|c|d|first)\.jpg - Kalidrome\$" 10
recent=$(for i in 1 2 3 4; do entry File$i; done | sort -u | wc -l)
check "simultaneous starts: every file was opened (four of five in the recent files)" test "$recent" -eq 4
for p in "${pids[@]}"; do
    [ "$p" = "${running[0]:-}" ] && continue
    wait "$p"; check "simultaneous starts: a start that handed over ended well" test $? -eq 0
done
hand_off "$work/other.jpg"
check "simultaneous starts: a later hand-off is shown" window_title_is "other.jpg - Kalidrome"
for p in "${running[@]}"; do stop_viewer "$p"; done

finish
