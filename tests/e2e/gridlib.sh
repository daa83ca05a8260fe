# Helpers of the grid's tests, after lib.sh: pictures of colours of their own and the main
# window's screenshots ($win) counted by colour. Gives $shots.
shots=$KALIDROME_TEST_SCRATCH/shots
mkdir -p "$shots"

colour() { printf '#%02x%02x%02x' $((($1 * 53) % 200 + 40)) $((($1 * 97) % 200 + 40)) $((($1 * 31) % 200 + 40)); }
shot() {  # shot NAME: the main window into $shots/NAME.png
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
}
# How many pixels of a colour (#RRGGBB, upper case) the shot holds; of picture N's colour.
pixels_in() {  # pixels_in SHOT HEX
    convert "$shots/$1.png" -alpha off -format %c histogram:info:- | awk -v hex="$2" '
        index($0, hex) { gsub(":", "", $1); n = $1 } END { print n + 0 }'
}
pixels_of() { pixels_in "$1" "$(colour "$2" | tr 'a-f' 'A-F')"; }  # pixels_of SHOT N
