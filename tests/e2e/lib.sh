# Helpers for end-to-end tests of the viewer under the private X server of tests/isolated.
# Source it; KALIDROME must name the executable under test. Gives $work and $ini.
failures=0
passes=0
# The test's own folder for its files, and the viewer's settings file.
work=$KALIDROME_TEST_SCRATCH/work
ini=$XDG_CONFIG_HOME/kalidrome/Kalidrome.ini
mkdir -p "$work"

check() {  # check DESCRIPTION COMMAND...
    local what=$1; shift
    if "$@"; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: $what" >&2; fi
}

# Waits until a top-level window whose name matches the regular expression exists; prints its id.
# Milliseconds on a steady count (bash's SECONDS ticks whole seconds, which made "3 s" anything
# from 2 to 3).
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t / 1000)); }

wait_window() {  # wait_window REGEX [SECONDS]
    local deadline=$(($(now_ms) + ${2:-20} * 1000)) id
    while [ "$(now_ms)" -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# True once COMMAND succeeds, tried for up to 5 seconds: for what the viewer does after its
# window is on the screen.
eventually() {  # eventually COMMAND...
    local deadline=$(($(now_ms) + 5000))
    until "$@"; do
        [ "$(now_ms)" -lt $deadline ] || return 1
        sleep 0.1
    done
}

# True once no visible window's name matches the regular expression (within 5 seconds).
wait_gone() {  # wait_gone REGEX
    local deadline=$((SECONDS + 5))
    while [ $SECONDS -lt $deadline ]; do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

window_title_is() {  # window_title_is EXACT [SECONDS]
    wait_window "^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$" "${2:-20}" >/dev/null
}

# The file-types dialog opens by itself while "Types"/"BMP" was never decided: tests of other things
# decide it in the profile beforehand.
decide_file_types() {
    mkdir -p "$(dirname "$ini")"
    printf '[Types]\nBMP=0\n' >>"$ini"
}

stop_viewer() {  # stop_viewer PID
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

finish() {
    echo "$passes passed, $failures failed"
    [ $failures -eq 0 ]
}

# Prints the colour of one screen pixel as "r,g,b" (0..255).
pixel_at() {  # pixel_at X Y
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}

# The centre of a window on the screen, as "X Y".
window_centre() {  # window_centre WINDOW_ID
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

# True when the pixel in the middle of the window is exactly the colour "r,g,b".
window_centre_is() {  # window_centre_is WINDOW_ID R,G,B
    test "$(pixel_at $(window_centre "$1"))" = "$2"
}

# An SVG handed to the running viewer through LAUNCHER shows its green in the window's middle:
# SVG is read by the codec module, found beside the installed viewer.
check_installed_codec_module() {  # check_installed_codec_module LAUNCHER
    local svg_window
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120"><rect width="160" height="120" fill="#008000"/></svg>' >"$work/green.svg"
    check "installed: hand-off of an SVG" env -u DISPLAY timeout 5 "$1" "$work/green.svg"
    svg_window=$(wait_window '^green\.svg - Kalidrome$')
    check "installed: the SVG's colour in the middle of the window" eventually window_centre_is "$svg_window" 0,128,0
}

# Makes a recording program the desktop's default handler of http, https, ftp and mailto links
# in the test's own XDG folders; every link it is given is appended to $opened, one a line.
opened=$work/opened.txt
record_default_handlers() {
    mkdir -p "$XDG_DATA_HOME/applications"
    printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$opened" >"$work/record-link"
    chmod +x "$work/record-link"
    printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\nMimeType=%s\n' "$work/record-link" \
        "x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/ftp;x-scheme-handler/mailto;" \
        >"$XDG_DATA_HOME/applications/recorder.desktop"
    {
        echo "[Default Applications]"
        for scheme in http https ftp mailto; do echo "x-scheme-handler/$scheme=recorder.desktop"; done
    } >"$XDG_CONFIG_HOME/mimeapps.list"
}

opened_count() { [ -f "$opened" ] && wc -l <"$opened" || echo 0; }

# Opens Save As, types the name, picks filter number FILTER (1-based) with the mouse wheel over
# the filter list at the dialog's bottom right (up to the first, then down), then presses Save.
save_as() {  # save_as MAIN_WINDOW NAME FILTER
    xdotool windowfocus --sync "$1" key ctrl+s
    local dialog
    dialog=$(wait_window "^Save As\$") || return 1
    sleep 0.3
    xdotool windowfocus --sync "$dialog" type --delay 5 "$2"
    # Places relative to the dialog itself: a window manager's frame moves it on the screen.
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --window "$dialog" $((WIDTH - 180)) $((HEIGHT - 71))
    sleep 0.3
    xdotool click --repeat 8 --delay 100 4
    local i
    for ((i = 1; i < $3; i++)); do
        xdotool click 5
        sleep 0.15
    done
    xdotool mousemove --window "$dialog" $((WIDTH - 45)) $((HEIGHT - 25)) click 1
}

# Opens File, Open and types NAME in the chooser's location field (a bare name is a file of the
# folder the dialog shows), then Return.
open_typed() {  # open_typed MAIN_WINDOW NAME
    xdotool windowfocus --sync "$1" key ctrl+o
    local dialog
    dialog=$(wait_window "^Open\$") || return 1
    sleep 0.3
    xdotool windowfocus --sync "$dialog" key ctrl+l type --delay 5 "$2"
    sleep 0.3
    xdotool key Return
}

# Opens the menu of a main-window mnemonic (alt+f, alt+o) and chooses its item N (1-based,
# separators not counted) with the keyboard.
menu_item() {  # menu_item MAIN_WINDOW ALT_KEY N
    xdotool windowfocus --sync "$1" key "$2"
    sleep 0.7
    local i
    for ((i = 1; i < $3; i++)); do xdotool key Down; sleep 0.1; done
    xdotool key Return
}

# Types PATH into the location field of the folder chooser titled TITLE and confirms it.
choose_folder_in() {  # choose_folder_in TITLE PATH
    local dialog
    dialog=$(wait_window "^$1\$" 10) || return 1
    sleep 0.5
    xdotool windowfocus --sync "$dialog" key ctrl+l
    sleep 0.5
    xdotool type "$2/"
    sleep 1
    xdotool key Delete
    sleep 0.3
    xdotool key Return
}
