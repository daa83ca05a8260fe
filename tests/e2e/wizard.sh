#!/usr/bin/env bash
# The collection wizard end to end: Services, "Collection wizard", a collection of three shortcuts
# chosen with the folder browser, targets that page 1 refuses with the reason (a relative path, a
# missing folder, a read-only one), a target typed in, the copy, and the last page's account of it.
set -u
KALIDROME=$1
MAKE_SHORTCUT=$2
. "$(dirname "$0")/lib.sh"
shots=$KALIDROME_TEST_SCRATCH/shots
collection="$XDG_DATA_HOME/kalidrome/RootDir/Collection/Holiday"
backup=$work/backup
locked=$work/locked
decide_file_types
mkdir -p "$work/pics" "$collection" "$backup" "$shots" "$locked"
# A folder nobody may write in: root writes anywhere but on a read-only file system.
if [ "$(id -u)" = 0 ]; then
    mount -t tmpfs -o ro,size=1m tmpfs "$locked" || { echo "FAIL: cannot mount a read-only folder" >&2; exit 1; }
    trap 'umount "$locked"' EXIT
else
    chmod 0555 "$locked"
    trap 'chmod 0755 "$locked"' EXIT
fi
convert -size 40x30 xc:red "$work/pics/a.jpg"
convert -size 40x30 xc:green "$work/pics/b.bmp"
convert -size 40x30 xc:blue "$work/pics/c.gif"
for f in a.jpg b.bmp c.gif; do "$MAKE_SHORTCUT" "$work/pics/$f" "$collection/$f.lnk"; done

# Where the wizard's parts are, from its top left corner (src/transfer/FileTransferPage.cpp lays
# them out; the buttons at the bottom are wxWizard's).
click_in() {  # click_in WINDOW DX DY
    xdotool mousemove --window "$1" "$2" "$3" click 1
}
collection_button() { click_in "$wizard" 60 49; }
target_box() { click_in "$wizard" 206 214; }
next_button() { click_in "$wizard" 363 328; }
# The text of the wizard as OCR reads it, on one line.
wizard_text() {
    import -window "$wizard" "$shots/$1.png"
    convert "$shots/$1.png" -resize 300% -colorspace gray "$shots/$1-big.png"
    tesseract "$shots/$1-big.png" - 2>/dev/null | tr '\n' ' '
}
eventually() {  # eventually COMMAND...
    for _ in $(seq 1 50); do "$@" && return 0; sleep 0.1; done
    return 1
}
contains() { [[ $1 == *"$2"* ]]; }  # contains TEXT PART
lacks() { [[ $1 != *"$2"* ]]; }     # lacks TEXT PART
matches() { [[ $1 =~ $2 ]]; }       # matches TEXT REGEX
same_files() {
    for f in a.jpg b.bmp c.gif; do cmp -s "$work/pics/$f" "$backup/Holiday/$f" || return 1; done
}

# Started in $work, where the relative target "backup" would land.
cd "$work"
"$KALIDROME" & pid=$!
main=$(wait_window "^Zero - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
xdotool windowfocus --sync "$main" key F10 Right Right Down Down Return
wizard=$(wait_window "^Collection wizard\$" 10) || { echo "FAIL: Services gives no wizard" >&2; stop_viewer $pid; exit 1; }
passes=$((passes + 1))
sleep 0.5
page1=$(wizard_text page1)
check "page 1 offers copy: $page1" contains "$page1" "Copy all file from choosen collection"
check "page 1 offers move" contains "$page1" "Attention! Source files and the collection will be removed."

collection_button
dialog=$(wait_window "^Chooose a collection\\.\$" 10)
check "the collection browser has its title" test -n "$dialog"
sleep 0.5
xdotool windowfocus --sync "$dialog" key ctrl+l
sleep 0.5
xdotool type "$collection/"
sleep 0.3
xdotool key Return
check "the browser closes" eventually bash -c '! xdotool search --onlyvisible --name "^Chooose a collection\\.\$" >/dev/null'
sleep 0.5
# Types TEXT over whatever the target box holds.
type_target() {
    target_box
    xdotool key ctrl+a
    xdotool type "$1"
    sleep 0.3
}
# Next with a target page 1 must refuse: the page stays, says why, and nothing is made.
refused() {  # refused NAME TARGET REASON_REGEX
    type_target "$2"
    next_button
    sleep 0.5
    local text
    text=$(wizard_text "$1")
    check "$1: page 1 says why: $text" matches "$text" "$3"
    check "$1: page 1 stays" contains "$text" "Please choose a target directory"
    check "$1: page 2 is not shown" lacks "$text" "Avialable disk space"
}
refused relative "backup" "full path"
check "a relative target makes no folder where the viewer runs" test ! -e "$backup/Holiday"
refused missing "$work/missing/backup" "No such file or directory"
check "a missing target is not made" test ! -e "$work/missing"
refused readonly "$locked" "create the folder .*Holiday.*(Read-only file system|Permission denied)"
check "nothing is made in the read-only target" test -z "$(ls -A "$locked")"
check "nothing is moved away" test "$(ls "$collection" | wc -l)" = 3

type_target "$backup"
next_button
check "the three files arrive in the folder named after the collection" eventually same_files
check "the sources stay" test -f "$work/pics/a.jpg" -a -f "$work/pics/b.bmp" -a -f "$work/pics/c.gif"
check "the shortcuts stay" test "$(ls "$collection" | wc -l)" = 3
sleep 0.5
page2=$(wizard_text page2)
check "page 2 shows the free space: $page2" contains "$page2" "Avialable disk space"
check "page 2 shows the progress" contains "$page2" "Transfer progres"
next_button
sleep 0.5
page3=$(wizard_text page3)
check "page 3 says the transfer is finished: $page3" contains "$page3" "File transfer fininshed."
check "page 3: 3 transferred" matches "$page3" "Transferred files: 3 "
check "page 3: 0 failed" matches "$page3" "Failed files: 0 "
next_button
check "Finish closes the wizard" eventually bash -c '! xdotool search --onlyvisible --name "^Collection wizard\$" >/dev/null'
check "still running" kill -0 $pid
stop_viewer $pid
finish
