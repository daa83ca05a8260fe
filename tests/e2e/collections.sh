#!/usr/bin/env bash
# Collections in the window end to end: Services opens whole at the first click; "Collection"
# adds the shown picture to Favourites; the Services menu lists it and shows it in a fresh window;
# "Create new collection" refuses a taken or blank name with the warning sign and makes a new one,
# which the Services menu lists; "Choise" picks it and the next shortcut lands there; with it gone,
# Favourites is chosen again and the status bar says why nothing was added; "Organize collection
# folder" hands the folder to the default handler; Services, Scan and play history, Collections,
# Favourites plays the favourites to their end; long lists carry no accelerators that are not
# their own; a folder made in the root folder shows in a whole menu.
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

# What is on the screen, read the way a user sees it. Menus are the toolkit's popup windows: mapped
# override-redirect windows (the toolkit keeps a few tiny ones off the screen too).
window_rect() {  # window_rect WINDOW: "X Y W H" of its inside, wherever a window manager put it
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
popups() {  # "ID X Y W H" of each menu on the screen
    local id info
    for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        info=$(xwininfo -id "$id")
        grep -q "IsViewable" <<<"$info" && grep -q "Override Redirect State: yes" <<<"$info" || continue
        awk -v id="$id" '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2}
            /Height:/ {h = $2} END {if (x >= 0 && y >= 0 && w > 10 && h > 10) print id, x, y, w, h}' <<<"$info"
    done
}
# Runs COMMAND and waits for the menu it opens; that menu's "X Y W H" goes to $menu.
opens_menu() {  # opens_menu COMMAND...
    local before id
    before=$(popups)
    "$@" || return 1
    menu=
    for _ in $(seq 1 50); do
        id=$(popups | grep -vxF "$before" | head -n 1 | cut -d' ' -f1)
        if [ -n "$id" ]; then
            sleep 0.3
            menu=$(window_rect "$id")
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Menu text is small: tesseract reads it enlarged three times.
grab_enlarged() {  # grab_enlarged X Y W H
    import -window root -crop "${3}x${4}+${1}+${2}" +repage -resize 300% "$shots/ocr.png"
}
screen_text() {  # screen_text X Y W H: the text tesseract reads there
    grab_enlarged "$@" && tesseract "$shots/ocr.png" - --psm 6 2>/dev/null
}
word_at() {  # word_at WORD X Y W H: "X Y" on the screen of the last WORD read there
    grab_enlarged "$2" "$3" "$4" "$5" || return 1
    tesseract "$shots/ocr.png" - --psm 11 tsv 2>/dev/null |
        awk -F'\t' -v word="$1" -v x="$2" -v y="$3" '$12 == word {p = (x + int(($7 + $9 / 2) / 3)) " " (y + int(($8 + $10 / 2) / 3))}
            END {if (p == "") exit 1; print p}'
}
# Services with the mouse, as a user opens it: to its title on the menu bar, then a click.
click_services() {
    local x y w h sx sy
    read -r x y w h < <(window_rect "$main")
    read -r sx sy < <(word_at Services "$x" "$y" 400 30) || return 1
    xdotool mousemove "$sx" "$sy"
    sleep 0.3
    xdotool click 1
}
# Points at the entry WORD of $menu (its last one, so "Collection" below "Collection wizard").
point_at() {  # point_at WORD
    local x y
    read -r x y < <(word_at "$1" $menu) || return 1
    xdotool mousemove "$x" "$y"
}
menu_text() { [ -n "$menu" ] && screen_text $menu; }
close_menus() { for _ in 1 2 3; do xdotool key Escape; sleep 0.3; done; }
text_holds() {  # text_holds TEXT PART...
    local text=$1 part; shift
    for part in "$@"; do grep -qF "$part" <<<"$text" || return 1; done
}
# The Services menu as the user sees it: every entry, not a blank strip between scroll arrows.
services_whole() {  # services_whole TEXT [ENTRY...]: TEXT read from the menu holds the four and these
    text_holds "$1" "Formats" "Collection wizard" "Scan and play history" "${@:2}" &&
        grep -v "Collection wizard" <<<"$1" | grep -q "Collection"
}
# The status bar's message pane, as read from the screen, holds TEXT.
message_pane_says() {  # message_pane_says TEXT
    local x y w h
    read -r x y w h < <(window_rect "$main")
    grep -qF "$1" <<<"$(screen_text "$x" $((y + h - 24)) $((w * 3 / 5)) 24)"
}
# The name in the box on the "Collection" button, as read from the screen.
name_box_text() {
    local x y
    read -r x y < <(star_centre) || return 1
    screen_text $((x + 12)) $((y - 8)) 100 16
}
# Pixels of the warning sign's orange in a window (none in a box without the sign).
warning_sign_pixels() {  # warning_sign_pixels WINDOW
    local x y w h
    read -r x y w h < <(window_rect "$1")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/warning.png"
    convert "$shots/warning.png" -alpha off -fx "r > 0.7 && r - b > 0.4 ? 1 : 0" -format "%[fx:round(mean * w * h)]" info:
}
# An accelerator beside an entry: "Ctrl+X" (which OCR may read "Ctri+X"), "Shift+Ctrl+S", "F1"
# (or "Fl").
no_accelerators() { ! grep -qE '[+]|(^| )F[1lI]$' <<<"$1"; }

start() {  # start [FILE]: a fresh window, waiting for its title
    "$KALIDROME" "$@" & pid=$!
    main=$(wait_window " - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
    sleep 1
}
title() { xdotool getwindowname "$main"; }
title_is() { [ "$(title)" = "$1" ]; }

# 1. Services opens whole with the first click after the start, and with the next; the shown
# picture goes to Favourites; a second one joins it.
start "$work/pics/a.jpg"
check "a.jpg is shown" eventually title_is "a.jpg - Kalidrome"
for opening in first second; do
    opens_menu click_services
    text=$(menu_text)
    check "the $opening opening of Services shows all its entries: $text" services_whole "$text"
    close_menus
done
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
for name in "Favourites" "   "; do
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key ctrl+a BackSpace
    xdotool type --delay 50 "$name"
    xdotool key Return
    warning=$(wait_window "^Warning\$" 10)
    check "the name '$name' gets the warning" test -n "$warning"
    sleep 0.5
    [ -n "$warning" ] && check "the warning shows its sign" test "$(warning_sign_pixels "$warning")" -gt 50
    xdotool key Return
    check "the warning closes" eventually window_gone "^Warning\$"
    check "the dialog stays open" test -n "$(xdotool search --onlyvisible --name '^New collection$' 2>/dev/null)"
done
check "no blank collection is made" test ! -e "$root/Collection/   "
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key ctrl+a BackSpace
xdotool type --delay 50 "Trips"
xdotool key Return
check "the dialog closes" eventually window_gone "^New collection\$"
check "Trips is made" test -d "$trips"
opens_menu click_services && opens_menu point_at Collection
text=$(menu_text)
check "Services, Collection lists the new collection: $text" \
    text_holds "$text" "Create new collection" "Organize collection folder" "Favourites" "Trips"
close_menus

# 4. "Choise" lists Favourites, Trips; choosing Trips sends the next shortcut there. With Trips
# gone, "Collection" says so in the status bar and Favourites is chosen again, as the chooser
# does when it opens.
choose_trips() {
    click_choise
    sleep 0.8
    xdotool key Down
    sleep 0.3
    xdotool key Down
    sleep 0.3
    xdotool key Return
    sleep 0.5
}
choose_trips
click_collection
check "Collection adds a.jpg to Trips" eventually test -f "$trips/a.jpg.lnk"
check "the Trips shortcut points at a.jpg" points_at "$trips/a.jpg.lnk" "$work/pics/a.jpg"
check "Favourites is unchanged" test "$(ls -A "$favourites" | wc -l)" = 2
rm -r "$trips"
click_collection
check "with Trips gone the status bar says why nothing was added" eventually message_pane_says "Not added to Trips"
check "with Trips gone Favourites is chosen" text_holds "$(name_box_text)" "Favourites"
check "nothing is added to Favourites meanwhile" test "$(ls -A "$favourites" | wc -l)" = 2
mkdir "$trips"
choose_trips
check "Trips is chosen again" text_holds "$(name_box_text)" "Trips"
rm -r "$trips"
click_choise
sleep 0.8
close_menus
check "with Trips gone the chooser chooses Favourites" text_holds "$(name_box_text)" "Favourites"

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

# 6. Long lists: 27 collections in the chooser, and images past the 975th in the Services menu,
# carry their own names and no accelerators of other commands. Names of letters only: OCR reads
# 0 and O, 1 and l alike.
for name in alfa bravo charlie delta echo foxtrot golf hotel india juliett kilo lima mike november \
    oscar papa quebec romeo sierra tango uniform victor whiskey xray; do
    mkdir -p "$root/Collection/$name"
done
mkdir -p "$root/Collection/Album" "$root/Collection/Bulk"
convert -size 2x2 xc:blue "$work/p.bmp"
for i in $(seq 1 975); do ln "$work/p.bmp" "$root/Collection/Album/p$i.bmp"; done
for name in ant bee cat dog eel fox gnu hen ibis jay; do ln "$work/p.bmp" "$root/Collection/Bulk/$name.bmp"; done
start
opens_menu click_choise
text=$(menu_text)
check "the chooser lists every collection: $text" text_holds "$text" Album Bulk alfa golf xray Favourites
check "the chooser shows no accelerators: $text" no_accelerators "$text"
close_menus
opens_menu click_services && opens_menu point_at Collection && opens_menu point_at Bulk
text=$(menu_text)
check "Bulk lists its pictures: $text" text_holds "$text" "Bulk/ant.bmp" "Bulk/jay.bmp"
check "the entries past the 975th show no accelerators: $text" no_accelerators "$text"
close_menus

# 7. A folder made in the root folder shows at the next opening, in a whole menu.
mkdir "$root/Extra.old"
sleep 0.5
opens_menu click_services
text=$(menu_text)
check "Services lists the new folder and all the others: $text" services_whole "$text" "Extra"
close_menus
check "still running" kill -0 $pid
stop_viewer $pid
finish
