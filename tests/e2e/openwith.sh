#!/usr/bin/env bash
# Open With... lists the desktop's programs for the file's type, its default first, and starts
# the one chosen with the file as one argument (no shell: its quotes and "$(...)" reach the
# program as they are); Show in folder, with no file manager on a bus, opens the file's folder
# with the default handler for folders.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

dir="$work/it's \$(touch gotcha) here"
mkdir -p "$dir"
file="$dir/pic; 1.bmp"
convert -size 300x200 xc:'#ff0000' "BMP3:$file"
record=$work/recorded.txt
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' "$record" >"$work/record"
chmod +x "$work/record"
apps=$XDG_DATA_HOME/applications
mkdir -p "$apps"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%f\nMimeType=image/bmp;inode/directory;\n' \
    "$work/record" >"$apps/recorder.desktop"
printf '[Desktop Entry]\nType=Application\nName=Other viewer\nExec=true %%f\nMimeType=image/bmp;\n' >"$apps/other.desktop"
update-desktop-database -q "$apps"
printf '[Default Applications]\nimage/bmp=recorder.desktop\ninode/directory=recorder.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"

recorded() { [ -f "$record" ] && grep -qxF -- "$1" "$record"; }
# File menu item N (9 "Open With...", 10 "Show in folder").
file_item() { menu_item "$main" alt+f "$1"; }

cd "$work"
"$KALIDROME" "$file" 2>"$work/stderr" & pid=$!
main=$(wait_window "^pic; 1\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
sleep 1

file_item 9
if chooser=$(wait_window "^Open With\$" 10); then
    sleep 0.5
    import -window "$chooser" "$work/chooser.png"
    text=$(convert "$work/chooser.png" -resize 300% -colorspace gray png:- | tesseract - - 2>/dev/null | tr '\n' ' ')
    check "the chooser lists the default program" grep -q "Recorder" <<<"$text"
    check "and the other one" grep -qi "Other viewer" <<<"$text"
    xdotool windowfocus --sync "$chooser" key Return
    check "the chosen program gets the file as it is" eventually recorded "$file"
else
    check "Open With opens its chooser" false
fi
check "no shell ran the name" test ! -e "$work/gotcha" -a ! -e "$dir/gotcha"

file_item 10
check "Show in folder: the folder goes to the default handler" eventually recorded "$dir"
check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
