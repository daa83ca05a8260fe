#!/usr/bin/env bash
# The document classes on the desktop and the file-types dialog, checked with the desktop's
# own tools, xdg-mime and gio, which must agree: a type left unticked keeps the default it had, a
# tick gives it to us and the untick gives it back; then the dialog at the first start, a click
# that takes effect at once, Cancel, Services > Formats, and the next start keeping what the user
# cleared.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
list=$XDG_CONFIG_HOME/mimeapps.list
lock=$XDG_CONFIG_HOME/kalidrome/mimeapps.list.lock
apps=$XDG_DATA_HOME/applications
types="BMP GIF JPG PCX TGA TIF"
mimes="image/bmp image/gif image/jpeg image/tiff image/vnd.zbrush.pcx image/x-pcx image/x-tga image/png image/webp image/avif image/heic image/heif"
mimes+=" image/jxl image/svg+xml image/svg+xml-compressed"

stored() { sed -n "s/^$1=//p" "$ini"; }
stored_is() { test "$(stored "$1")" = "$2"; }  # stored_is TYPE VALUE: read anew at every call
eventually() {  # eventually COMMAND...: true once the command succeeds within a few seconds
    for _ in $(seq 1 50); do "$@" && return 0; sleep 0.1; done
    return 1
}
# Clicks the dialog's second box, JPG (control 1002): the pointer, unlike keys, does not depend on
# where the keyboard focus is when the dialog has just appeared.
click_jpg_box() {  # click_jpg_box DIALOG
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + 26)) $((Y + 99)) click 1
}
# The default of every MIME type by both tools, a line each: "TYPE XDG-MIME GIO".
defaults() {
    local m
    for m in $mimes; do
        echo "$m $(xdg-mime query default "$m") $(gio mime "$m" | sed -n 's/^Default application for .*: //p')"
    done
}
defaults_are() { diff "$1" <(defaults) >&2; }  # defaults_are FILE
offered() {  # offered MIME: gio lists our application entry among the type's programs
    gio mime "$1" | sed -n '/^Registered applications:/,/^[^[:space:]]/p' | grep -qx "[[:space:]]*org.example.kalidrome.desktop"
}
# A start's desktop records are up to date: their last step, keeping the defaults, is done under
# the lock of mimeapps.list (removed before the start).
registered() {
    for _ in $(seq 1 200); do [ -e "$lock" ] && break; sleep 0.1; done
    [ -e "$lock" ] && flock "$lock" true
}
open_formats() {  # open_formats: Services > Formats on the main window; prints the dialog
    xdotool windowfocus --sync "$(wait_window "^Zero - Kalidrome\$")" key F10 Right Right Down Return
    wait_window "^Extention tunning\$" 5
}

# A viewer of the system's for all the types, as a distribution installs one (in the first of
# $XDG_DATA_DIRS, ahead of /usr/share).
system_apps=${XDG_DATA_DIRS%%:*}/applications
mkdir -p "$system_apps"
printf '[Desktop Entry]\nType=Application\nName=System viewer\nExec=true %%f\nMimeType=%s;\n' "${mimes// /;}" \
    >"$system_apps/system-viewer.desktop"
update-desktop-database -q "$system_apps"

# A fresh home with every type decided as not ours: after the start, every default as before.
defaults >"$work/defaults.before"
check "before: both tools give every type to the system's viewer" \
    test "$(awk '$2 != "system-viewer.desktop" || $3 != $2' "$work/defaults.before")" = ""
mkdir -p "$(dirname "$ini")"
{ echo "[Types]"; for t in $types; do echo "$t=0"; done; } >"$ini"
"$KALIDROME" & pid=$!
check "every type at 0: main window" window_title_is "Zero - Kalidrome"
check "every type at 0: desktop records written" registered
check "every type at 0: every default as before, by both tools" defaults_are "$work/defaults.before"
for m in $mimes; do check "every type at 0: offered for $m" offered "$m"; done
if dialog=$(open_formats); then
    passes=$((passes + 1))
    for t in $types; do check "Formats: $t shown as not ours" stored_is $t 0; done
    # A type added since the six were decided starts unticked, and the desktop's default stays.
    for t in PNG WEBP AVIF HEIC JXL SVG; do check "Formats: $t, never decided, shown as not ours" stored_is $t 0; done
    check "Formats opened: every default as before" defaults_are "$work/defaults.before"
    click_jpg_box "$dialog"
    sed 's/^image\/jpeg .*/image\/jpeg JPG.Vantoscope.Document.desktop JPG.Vantoscope.Document.desktop/' \
        "$work/defaults.before" >"$work/defaults.jpg"
    check "JPG ticked: jpeg ours by both tools, every other type as before" eventually defaults_are "$work/defaults.jpg"
    check "JPG ticked: recorded" stored_is JPG 1
    click_jpg_box "$dialog"
    check "JPG unticked: every default as before again" eventually defaults_are "$work/defaults.before"
    check "JPG unticked: recorded" stored_is JPG 0
    xdotool key Return
    check "OK closes the dialog" eventually bash -c '! xdotool search --onlyvisible --name "^Extention tunning\$" >/dev/null'
else
    failures=$((failures + 1)); echo "FAIL: Services > Formats shows no dialog" >&2
fi
stop_viewer $pid

# A fresh home again, never asked, for the question of the first start.
rm -rf "${XDG_CONFIG_HOME:?}"/* "${XDG_DATA_HOME:?}"/*
# Another program's desktop entry and defaults, with comments, all of which must stay.
mkdir -p "$apps"
printf '[Desktop Entry]\nType=Application\nName=Other viewer\nExec=true %%f\nMimeType=image/jpeg;\n' >"$apps/other-viewer.desktop"
printf '# kept by hand\n[Default Applications]\ntext/plain=other-viewer.desktop;\nimage/jpeg=other-viewer.desktop;\n\n[Added Associations]\nimage/png=other-viewer.desktop;\n' >"$list"

jpeg_default() { xdg-mime query default image/jpeg; }
jpeg_is() { test "$(jpeg_default)" = "$1"; }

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
check "the application entry is valid" desktop-file-validate "$apps/org.example.kalidrome.desktop"
check "the application entry: Name, GenericName, Categories, %f" bash -c '
    grep -qxF "Name=Kalidrome" "$1" && grep -qxF "GenericName=Image Viewer" "$1" &&
    grep -qxF "Categories=Graphics;Viewer;" "$1" && grep -q "^Exec=.* %f$" "$1" &&
    grep -qxF "MimeType=image/bmp;image/gif;image/jpeg;image/tiff;image/vnd.zbrush.pcx;image/x-pcx;image/x-tga;image/png;image/webp;image/avif;image/heic;image/heif;image/jxl;image/svg+xml;image/svg+xml-compressed;" "$1" &&
    test -s "$2/org.example.kalidrome.png"' _ "$apps/org.example.kalidrome.desktop" "$XDG_DATA_HOME/icons/hicolor/48x48/apps"
check "offered for JPEG by the desktop" bash -c 'gio mime image/jpeg | sed -n "/^Registered applications:/,/^\$/p" | grep -qx "[[:space:]]*org.example.kalidrome.desktop"'
check "twelve entries and icons" test "$(ls "$apps"/*.Vantoscope.Document.desktop | wc -l)$(ls "$XDG_DATA_HOME"/icons/hicolor/48x48/apps/vantoscope-*-document.png | wc -l)" = 1212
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
if dialog=$(open_formats); then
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
rm -f "$lock"
"$KALIDROME" & pid=$!
check "next start: main window" window_title_is "Zero - Kalidrome"
check "next start: desktop records written" registered
check "next start: mimeapps.list untouched" cmp -s "$list" "$work/list.before"
check "next start: jpeg stays cleared" jpeg_is other-viewer.desktop
sleep 1
check "next start: no dialog" bash -c '! xdotool search --onlyvisible --name "^Extention tunning\$" >/dev/null'
stop_viewer $pid

finish
