#!/usr/bin/env bash
# The launcher: without a running instance it becomes the viewer (same process) under its own
# name's settings; a copy under another name is a program of its own; it loads no toolkit.
set -u
KALIDROME=$1
VIEWER=$2
. "$(dirname "$0")/lib.sh"
decide_file_types
convert -size 16x16 xc:red "$work/red.jpg"
convert -size 16x16 xc:blue "$work/blue.jpg"
launcher=$(readlink -f "$KALIDROME")

check "no toolkit in the launcher" bash -c '! ldd "$1" | grep -Eiq "wx|gtk|gdk|glib|gio|X11"' _ "$KALIDROME"

# A first start: the launcher's process becomes the viewer, with the launcher's settings.
"$KALIDROME" "$work/red.jpg" & pid=$!
check "first start shows the file" window_title_is "red.jpg - Kalidrome"
check "the same process runs the viewer" test "$(readlink -f /proc/$pid/exe)" = "$(readlink -f "$VIEWER")"
check "settings under the launcher's name" grep -q "^ClassName=kalidrome-" "$ini"
check "data folder under the launcher's name" test -d "$XDG_DATA_HOME/kalidrome/RootDir"
check "nothing under the viewer's name" test ! -e "$XDG_CONFIG_HOME/kalidrome-viewer" -a ! -e "$XDG_DATA_HOME/kalidrome-viewer"
check "desktop entries start the launcher" eventually grep -qxF "Exec=$launcher %f" "$XDG_DATA_HOME/applications/JPG.Vantoscope.Document.desktop"

# A copy of the launcher under another name, with the viewer beside it: its own settings, its
# own instance; hand-offs go to the instance of the same name only.
mkdir -p "$work/bin"
cp "$KALIDROME" "$work/bin/other"
cp "$VIEWER" "$work/bin/"
mkdir -p "$XDG_CONFIG_HOME/other"
printf '[Types]\nBMP=0\n' >"$XDG_CONFIG_HOME/other/Kalidrome.ini"
"$work/bin/other" & other=$!
check "the copy starts its own instance" window_title_is "Zero - Kalidrome"
check "the copy's settings and channel" grep -qx "ClassName=other-instance" "$XDG_CONFIG_HOME/other/Kalidrome.ini"
check "the copy's data folder" test -d "$XDG_DATA_HOME/other/RootDir"
check "the copy's desktop entries start the copy" \
    eventually grep -qxF "Exec=$work/bin/other %f" "$XDG_DATA_HOME/applications/JPG.Vantoscope.Document.desktop"
check "hand-off to the copy ends at once" env -u DISPLAY timeout 5 "$work/bin/other" "$work/blue.jpg"
check "the copy shows it" window_title_is "blue.jpg - Kalidrome"
check "the first instance keeps its file" window_title_is "red.jpg - Kalidrome" 1
stop_viewer $other
stop_viewer $pid

# The viewer takes argv[0] as its program only when that is a launcher beside it; anything else
# leaves it its own program. Without a display it ends after settling its settings.
started_as() {  # started_as ARGV0 EXPECTED-SETTINGS-NAME
    rm -rf "$XDG_CONFIG_HOME/$2"
    (unset DISPLAY; exec -a "$1" "$VIEWER") 2>/dev/null
    test -f "$XDG_CONFIG_HOME/$2/Kalidrome.ini"
}
viewer_dir=$(dirname "$(readlink -f "$VIEWER")")
for argv0 in other "$work/other" "$viewer_dir/missing" "$viewer_dir/kalidrome-viewer"; do
    check "argv[0] $argv0 is not a launcher" started_as "$argv0" kalidrome-viewer
done
check "argv[0] the launcher beside it" started_as "$launcher" kalidrome
finish
