#!/usr/bin/env bash
# Open and Save As start in the shown picture's folder, not in the program's working folder: a
# bare name typed in either dialog is a file of the picture's folder.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
mkdir -p "$work/pictures" "$work/other" "$work/elsewhere"
convert -size 60x40 xc:'#ff0000' "BMP3:$work/pictures/first.bmp"
convert -size 60x40 xc:'#00ff00' "BMP3:$work/pictures/second.bmp"
convert -size 60x40 xc:'#0000ff' "BMP3:$work/other/third.bmp"

# Started from a working folder that holds none of these files.
(cd "$work/elsewhere" && exec "$KALIDROME" "$work/pictures/first.bmp") & pid=$!
main=$(wait_window "^first\\.bmp - Kalidrome\$") || { echo "FAIL: no main window" >&2; stop_viewer $pid; exit 1; }

open_typed "$main" second.bmp
check "Open starts in the shown picture's folder" window_title_is "second.bmp - Kalidrome" 5

# A picture of another folder chosen by its whole path: the dialogs follow it there.
open_typed "$main" "$work/other/third.bmp"
check "a whole path opens" window_title_is "third.bmp - Kalidrome" 5
save_as "$main" copy 3
check "Save As names the copy" window_title_is "COPY.GIF" 5
check "Save As starts in the shown picture's folder" test -f "$work/other/copy.gif"
check "nothing written in the working folder" bash -c '[ -z "$(ls -A "$1")" ]' _ "$work/elsewhere"

open_typed "$main" ../pictures/first.bmp
check "Open starts in the folder of the picture shown now" window_title_is "first.bmp - Kalidrome" 5

check "still running" kill -0 $pid
stop_viewer $pid
finish
