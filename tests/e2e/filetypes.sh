#!/usr/bin/env bash
# The six document classes on the desktop and the file-types dialog, checked with the desktop's
# own tools: the dialog at the first start, a click that takes effect at once, Cancel, Services >
# Formats, and the next start keeping what the user cleared.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
list=$XDG_CONFIG_HOME/mimeapps.list
apps=$XDG_DATA_HOME/applications
types="BMP GIF JPG PCX TGA TIF"
# Another program's desktop entry and defaults, with comments, all of which must stay.
mkdir -p "$apps"
printf '[Desktop Entry]\nType=Application\nName=Other viewer\nExec=true %%f\nMimeType=image/jpeg;\n' >"$apps/other-viewer.desktop"
printf '# kept by hand\n[Default Applications]\ntext/plain=other-viewer.desktop;\nimage/jpeg=other-viewer.desktop;\n\n[Added Associations]\nimage/png=other-viewer.desktop;\n' >"$list"

jpeg_default() { xdg-mime query default image/jpeg; }
stored() { sed -n "s/^$1=//p" "$ini"; }
stored_is() { test "$(stored "$1")" = "$2"; }  # stored_is TYPE VALUE: read anew at every call
eventually() {  # eventually COMMAND...: true once the command succeeds within a few seconds
    for _ in $(seq 1 50); do "$@" && return 0; sleep 0.1; done
    return 1
}
jpeg_is() { test "$(jpeg_default)" = "$1"; }
# Clicks the dialog's second box, JPG (control 1002): the pointer, unlike keys, does not depend on
# where the keyboard focus is when the dialog has just appeared.
click_jpg_box() {  # click_jpg_box DIALOG
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + 26)) $((Y + 99)) click 1
}

# A first start that ends early (a missing file on the command line) claims nothing.
cp "$list" "$work/list.before"
"$KALIDROME" "$work/missing.jpg" & pid=$!
box=$(wait_window "^Kalidrome\$") && xdotool windowfocus --sync "$box" key Return
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
stop_viewer $pid
check "first start ending early: mimeapps.list untouched" cmp -s "$list" "$work/list.before"
check "first start ending early: nothing decided" bash -c "! grep -q '^\[Types\]' '$ini'"

# First start: the main window, then the dialog by itself, all boxes clear.
"$KALIDROME" & pid=$!
check "main window" window_title_is "Zero - Kalidrome"
dialog=$(wait_window "^Extention tunning\$") && passes=$((passes + 1)) || { failures=$((failures + 1)); echo "FAIL: no dialog at the first start" >&2; }
for t in $types; do check "first opening: $t is 0" eventually stored_is $t 0; done
check "registered entries are valid" desktop-file-validate "$apps"/*.Vantoscope.Document.desktop
check "the application entry is valid" desktop-file-validate "$apps/kalidrome.desktop"
check "the application entry: Name, GenericName, Categories, %f" bash -c '
    grep -qxF "Name=Kalidrome" "$1" && grep -qxF "GenericName=Image Viewer" "$1" &&
    grep -qxF "Categories=Graphics;Viewer;" "$1" && grep -q "^Exec=.* %f$" "$1" &&
    grep -qxF "MimeType=image/bmp;image/gif;image/jpeg;image/tiff;image/vnd.zbrush.pcx;image/x-pcx;image/x-tga;" "$1" &&
    test -s "$2/kalidrome.png"' _ "$apps/kalidrome.desktop" "$XDG_DATA_HOME/icons/hicolor/48x48/apps"
check "offered for JPEG by the desktop" bash -c 'gio mime image/jpeg | sed -n "/^Registered applications:/,/^\$/p" | grep -qx "[[:space:]]*kalidrome.desktop"'
check "six entries and icons" test "$(ls "$apps"/*.Vantoscope.Document.desktop | wc -l)$(ls "$XDG_DATA_HOME"/icons/hicolor/48x48/apps/vantoscope-*-document.png | wc -l)" = 66
check "cleared: jpeg opens with the other program" jpeg_is other-viewer.desktop
check "other programs' lines kept" grep -qxF "text/plain=other-viewer.desktop;" "$list"
check "comment kept" grep -qxF "# kept by hand" "$list"
check "other groups kept" grep -qxF "image/png=other-viewer.desktop;" "$list"

# A click takes effect at once.
click_jpg_box "$dialog"
check "JPG checked: recorded at once" eventually stored_is JPG 1
check "JPG checked: jpeg opens with us" jpeg_is JPG.Vantoscope.Document.desktop
check "JPG checked: GIF untouched" test "$(stored GIF)" = 0
xdotool key Escape
check "Cancel closes the dialog" eventually bash -c '! xdotool search --onlyvisible --name "^Extention tunning\$" >/dev/null'
check "Cancel undoes nothing" jpeg_is JPG.Vantoscope.Document.desktop

# Services > Formats opens it again, showing JPG checked; clear it and confirm.
main=$(wait_window "^Zero - Kalidrome\$")
xdotool windowfocus --sync "$main" key F10 Right Right Down Return
if dialog=$(wait_window "^Extention tunning\$" 5); then
    passes=$((passes + 1))
    click_jpg_box "$dialog"
    check "JPG cleared: recorded at once" eventually stored_is JPG 0
    check "JPG cleared: jpeg no longer ours" jpeg_is other-viewer.desktop
    xdotool key Return
    check "OK closes the dialog" eventually bash -c '! xdotool search --onlyvisible --name "^Extention tunning\$" >/dev/null'
else
    failures=$((failures + 1)); echo "FAIL: Services > Formats shows no dialog" >&2
fi
stop_viewer $pid

# The next start rewrites the classes but claims no type by itself (not even one recorded as
# ours: the desktop's own settings say whose it is), and shows no dialog.
sed -i 's/^GIF=0$/GIF=1/' "$ini"
cp "$list" "$work/list.before"
"$KALIDROME" & pid=$!
check "next start: main window" window_title_is "Zero - Kalidrome"
sleep 0.5
check "next start: mimeapps.list untouched" cmp -s "$list" "$work/list.before"
check "next start: jpeg stays cleared" jpeg_is other-viewer.desktop
sleep 1
check "next start: no dialog" bash -c '! xdotool search --onlyvisible --name "^Extention tunning\$" >/dev/null'
stop_viewer $pid

finish
