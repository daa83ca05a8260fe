#!/usr/bin/env bash
# The About box in the running viewer: "www", "ftp" and "E-mail" each open their own link through
# the desktop's default handler, a link no program takes is reported, and "Close", Escape and
# Enter close the box. Registered bare and under a window manager (tests/isolated --wm).
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
record_default_handlers
homepage="https://kalidrome.example.org/about-test"
fileserver="ftp://ftp.kalidrome.example.org/about-test/"
mail="mailto:about-test@kalidrome.example.org"
printf '[Links]\nHomepage=%s\nFileServer=%s\nMail=%s\n' "$homepage" "$fileserver" "$mail" >>"$ini"

"$KALIDROME" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1

open_about() {  # open_about: Help, "About Kalidrome..."; prints the box's window id
    xdotool windowfocus --sync "$main" key alt+h
    sleep 0.5
    xdotool key a
    local box
    box=$(wait_window "^About\$" 10) || return 1
    xdotool windowfocus --sync "$box"
    sleep 0.5
    echo "$box"
}

about_closed() { wait_gone "^About\$"; }  # true once no About box is on the screen

# Waits until the recorder has taken one more link; prints the last one.
next_opened() {  # next_opened COUNT_BEFORE
    local deadline=$((SECONDS + 5))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(opened_count)" -gt "$1" ] && { sleep 0.3; tail -n 1 "$opened"; return 0; }
        sleep 0.1
    done
    echo "(nothing)"
}

# The focus starts in the homepage's box; Tab walks box, button, box, button, ..., "Close".
box=$(open_about) || { echo "FAIL: Help, About opens no About box" >&2; stop_viewer $pid; exit 1; }
for expected in "www $homepage" "ftp $fileserver" "E-mail $mail"; do
    button=${expected%% *} link=${expected#* }
    before=$(opened_count)
    xdotool key Tab space
    got=$(next_opened "$before")
    check "\"$button\" opens its own link: $got" test "$got" = "$link"
    check "\"$button\" opens it once: $(opened_count) after $before" test "$(opened_count)" -eq $((before + 1))
    xdotool windowfocus --sync "$box" key Tab
done
before=$(opened_count)
xdotool key space
check "\"Close\" closes the box" about_closed
sleep 0.5
check "closing opens no link" test "$(opened_count)" -eq "$before"

box=$(open_about) || { echo "FAIL: the About box does not open again" >&2; stop_viewer $pid; exit 1; }
xdotool key Escape
check "Escape closes the box" about_closed

box=$(open_about) || { echo "FAIL: the About box does not open again" >&2; stop_viewer $pid; exit 1; }
xdotool key Return
check "Enter closes the box" about_closed

# A link that no program takes: a message box says so, and the About box stays.
sed -i 's|^FileServer=.*|FileServer=nosuchscheme://kalidrome.example.org/|' "$ini"
box=$(open_about) || { echo "FAIL: the About box does not open again" >&2; stop_viewer $pid; exit 1; }
before=$(opened_count)
xdotool key Tab Tab Tab space
report=$(wait_window "^Kalidrome\$" 10)
check "a link no program takes is reported" test -n "$report"
[ -n "$report" ] && xdotool windowfocus --sync "$report" key Return
sleep 0.5
check "nothing was opened for it" test "$(opened_count)" -eq "$before"
check "the About box stays open after the report" window_title_is "About" 1
xdotool windowfocus --sync "$box" key Escape
check "Escape closes the box after the report" about_closed

check "still running" kill -0 $pid
stop_viewer $pid
finish
