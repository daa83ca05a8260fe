#!/usr/bin/env bash
# Collections in the window end to end: "Collection" adds the shown picture to Favourites; the
# Services menu lists it and shows it in a fresh window; "Create new collection" refuses a taken
# name and makes a new one; "Choise" picks it and the next shortcut lands there; "Organize
# collection folder" hands the folder to the default handler; Services, Scan and play history,
# Collections, Favourites plays the favourites to their end.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
root="$XDG_DATA_HOME/kalidrome/RootDir"
favourites="$root/Collection/Favourites"
trips="$root/Collection/Trips"
decide_file_types
mkdir -p "$work/pics" "$shots"
convert -size 40x30 xc:red "$work/pics/a.jpg"
convert -size 40x30 xc:green "$work/pics/b.gif"

# Folders go to a recorder, the default handler for folders in the test's own XDG folders.
folders_opened=$work/folders.txt
mkdir -p "$XDG_DATA_HOME/applications"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$folders_opened" >"$work/record-folder"
chmod +x "$work/record-folder"
printf '[Desktop Entry]\nType=Application\nName=Folders\nExec=%s %%u\nMimeType=inode/directory;\n' \
    "$work/record-folder" >"$XDG_DATA_HOME/applications/folders.desktop"
printf '[Default Applications]\ninode/directory=folders.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

collection_star="rgb(232,168,0)"  # the star on the "Collection" button (src/resources/Artwork.cpp)

eventually() {  # eventually COMMAND...: true once COMMAND is, within 10 s
    for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done
    return 1
}
link_target() { lnkinfo "$1" 2>/dev/null | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p'; }
points_at() { [ "$(link_target "$1")" = "$2" ]; }  # points_at LNK PATH
window_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# The "Collection" button's star, and "Choise" at the button's right (the star's centre is 11
# pixels in from the button's left edge; the button is 128 wide, "Choise" 16).
star_centre() {
    local b
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shots/star.png"
    b=$(convert "$shots/star.png" -alpha off -fill black +opaque "$collection_star" -fill white \
        -opaque "$collection_star" -format "%@" info:)
    case $b in 0x0*) return 1 ;; esac
    local w=${b%%x*} r=${b#*x}; local h=${r%%+*}; r=${r#*+}
    echo "$((X + ${r%%+*} + w / 2)) $((Y + ${r#*+} + h / 2))"
}
click_collection() {
    local x y
    read -r x y < <(star_centre) || return 1
    xdotool mousemove "$x" "$y" click 1
}
click_choise() {
    local x y
    read -r x y < <(star_centre) || return 1
    xdotool mousemove $((x - 11 + 128 + 8)) "$y" click 1
}
# Keys one by one, with time for each menu to open (menus appear only once mapped).
keys() {
    xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowactivate --sync "$main" 2>/dev/null
    for k in "$@"; do xdotool key "$k"; sleep 0.4; done
}
# Services is the third menu; its entries: Formats, Collection wizard, then Collection and
# Scan and play history. A submenu opened with Right has its first entry selected.
services_collection() { keys F10 Right Right Down Down Down Right; }   # at "Create new collection"
services_history() { keys F10 Right Right Down Down Down Down Right; } # at "Start scan and play"
start() {  # start [FILE]: a fresh window, waiting for its title
    "$KALIDROME" "$@" & pid=$!
    main=$(wait_window " - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
    sleep 1
}
title() { xdotool getwindowname "$main"; }
title_is() { [ "$(title)" = "$1" ]; }

# 1. The shown picture goes to Favourites; a second one joins it.
start "$work/pics/a.jpg"
check "a.jpg is shown" eventually title_is "a.jpg - Kalidrome"
click_collection
check "Collection adds a.jpg to Favourites" eventually test -f "$favourites/a.jpg.lnk"
check "the shortcut points at a.jpg" points_at "$favourites/a.jpg.lnk" "$work/pics/a.jpg"
"$KALIDROME" "$work/pics/b.gif"
check "b.gif is shown" eventually title_is "b.gif - Kalidrome"
click_collection
check "Collection adds b.gif to Favourites" eventually test -f "$favourites/b.gif.lnk"
check "the shortcut points at b.gif" points_at "$favourites/b.gif.lnk" "$work/pics/b.gif"
check "nothing else is written" test "$(ls -A "$favourites" | wc -l)" = 2
stop_viewer $pid

# 2. A fresh window: Services, Collection, Favourites lists a.jpg first; choosing it shows it.
start
check "a fresh window shows nothing" title_is "Zero - Kalidrome"
click_collection
check "with no picture shown nothing is added" test "$(ls -A "$favourites" | wc -l)" = 2
services_collection
keys Down Down Right Return  # Organize collection folder, Favourites, its first entry
check "the Services entry shows a.jpg" eventually title_is "a.jpg - Kalidrome"
services_collection
keys Down Return            # Organize collection folder
check "Organize collection folder opens the collection folder" \
    eventually grep -qxF "$root/Collection" "$folders_opened"

# 3. "Create new collection": a taken name is refused and the dialog stays; Trips is made.
services_collection
keys Return
dialog=$(wait_window "^New collection\$" 10)
check "Create new collection opens its dialog" test -n "$dialog"
sleep 0.5
xdotool type --delay 50 "Favourites"
xdotool key Return
warning=$(wait_window "^Warning\$" 10)
check "a taken name gets the warning" test -n "$warning"
sleep 0.5
xdotool key Return
check "the warning closes" eventually window_gone "^Warning\$"
check "the dialog stays open" test -n "$(xdotool search --onlyvisible --name '^New collection$' 2>/dev/null)"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key ctrl+a BackSpace
xdotool type --delay 50 "Trips"
xdotool key Return
check "the dialog closes" eventually window_gone "^New collection\$"
check "Trips is made" test -d "$trips"

# 4. "Choise" lists Favourites, Trips; choosing Trips sends the next shortcut there.
click_choise
sleep 0.8
xdotool key Down
sleep 0.3
xdotool key Down
sleep 0.3
xdotool key Return
sleep 0.5
click_collection
check "Collection adds a.jpg to Trips" eventually test -f "$trips/a.jpg.lnk"
check "the Trips shortcut points at a.jpg" points_at "$trips/a.jpg.lnk" "$work/pics/a.jpg"
check "Favourites is unchanged" test "$(ls -A "$favourites" | wc -l)" = 2

# 5. In a fresh window with no recent files: Services, Scan and play history, Collections,
# Favourites plays a.jpg and b.gif to the end. The recent files tell what was shown, whatever
# the order (a show's first interval may be cut short, and then the two hand-offs race).
stop_viewer $pid
sed -i '/^\[Recent File List\]/,/^\[/{/^File/d}' "$ini"
# The recent files the settings hold, one "FileN=PATH" a line.
recent_files() { awk '/^\[/ { s = ($0 == "[Recent File List]") } s && /^File/' "$ini"; }
recent_file() { recent_files | cut -d= -f2- | grep -qxF "$1"; }
start
check "no recent files before the show" test -z "$(recent_files)"
services_history
keys Down Down Right Return  # Organize scan folder, Collections, Favourites
info=$(wait_window "^Information\$" 15)
check "the show runs to its end" test -n "$info"
[ -n "$info" ] && { xdotool windowfocus --sync "$info" 2>/dev/null; xdotool key Return; }
check "the box closes" eventually window_gone "^Information\$"
check "the show played a.jpg" eventually recent_file "$work/pics/a.jpg"
check "the show played b.gif" eventually recent_file "$work/pics/b.gif"
check "the played collection is in the scan history" \
    points_at "$root/Scan and play history/Favourites.lnk" "$favourites"
check "still running" kill -0 $pid
stop_viewer $pid
finish
