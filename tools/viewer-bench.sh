#!/usr/bin/env bash
# `make bench`, the viewer's part: what a user waits for, against feh and Ristretto in the same run,
# under a private Xvfb (1280x1024, no window manager). "Drawn" is the picture's marker colour on the
# screen, read back from the X server; every time is the median of RUNS runs.
#   tools/viewer-bench.sh BUILD        (run by tools/bench.sh; needs xvfb-run)
set -euo pipefail

build=$(readlink -f "${1:-build}")
clock=$build/kalidrome-screen-clock
[ -x "$clock" ] || { echo "viewer-bench.sh: $clock is missing: build first" >&2; exit 1; }
if [ -z "${KALIDROME_VIEWER_BENCH_X:-}" ]; then
    # A fresh HOME and XDG folders: neither the user's settings nor a running instance count.
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/kalidrome-viewer-bench.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache"
    mkdir -m 0700 "$scratch/runtime"
    export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
        XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime GSETTINGS_BACKEND=memory \
        DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 KALIDROME_VIEWER_BENCH_X=1
    # The rows are measured by this script again, inside the private X server; the trap stays.
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$0" "$build"
    exit
fi

runs=${RUNS:-7}
work=$XDG_CACHE_HOME/pictures
mkdir -p "$work" "$XDG_CONFIG_HOME/kalidrome"
printf '[Types]\nBMP=0\n' >"$XDG_CONFIG_HOME/kalidrome/Kalidrome.ini"  # no first-start question
im=$(command -v convert-im6.q16 || command -v magick || command -v convert)
magenta=255,0,255
green=0,255,0

# A photo-like picture with vertical stripes of one colour (every row of the screen crosses some,
# whatever part and scale a viewer shows): PICTURE SIZE COLOUR OUT.
striped() {
    local w=${2%x*} h=${2#*x} draw= x
    for ((x = 0; x < w; x += w / 10)); do draw+="rectangle $x,0 $((x + w / 40)),$h "; done
    "$im" "$1" -resize "$2!" -fill "rgb($3)" -draw "$draw" -quality 90 "$4"
}
"$build/kalidrome-bench" make "$work" >/dev/null
for size in 640x480 4000x3000; do
    striped "$work/photo-24.bmp" $size $magenta "$work/m-$size.jpg"
    striped "$work/photo-24.bmp" $size $green "$work/g-$size.jpg"
done
striped "$work/photo-24.bmp" 4000x3000 $magenta "$work/m-4000x3000.bmp"
"$im" "$work/m-4000x3000.bmp" -compress LZW "$work/m-4000x3000.tif"
# Beyond ImageMagick's default resource policy: our tool stretches the stripes.
"$build/kalidrome-img" convert "$work/m-4000x3000.jpg" "$work/m-12000x9000.jpg" --stretch 12000x9000 --quality 90 >/dev/null
mkdir -p "$work/pair"
cp "$work/m-4000x3000.jpg" "$work/pair/1.jpg"
cp "$work/g-4000x3000.jpg" "$work/pair/2.jpg"
# Two magenta pictures and a green one: the first step shows the second, and the viewer may read
# the third ahead while it is shown.
mkdir -p "$work/triple"
cp "$work/m-4000x3000.jpg" "$work/triple/1.jpg"
cp "$work/m-4000x3000.jpg" "$work/triple/2.jpg"
cp "$work/g-4000x3000.jpg" "$work/triple/3.jpg"

# The median of the numbers read, one a line ("nan" when none); of field FIELD of the lines read.
median_of() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "nan" }'; }
column_median() { awk -v f="$1" '{ print $f }' | median_of; }  # column_median FIELD
# Median of field FIELD of RUNS runs of a command.
median() {  # median FIELD COMMAND...
    local field=$1; shift
    for _ in $(seq "$runs"); do "$@"; done | column_median "$field"
}
until_shown() { "$clock" until "$@" 2>/dev/null || echo "nan nan"; }
# Each command (a string) RUNS times, interleaved: one run of each in turn, so that a slower
# moment of the machine falls on all of them alike. Prints a line "MEDIAN MINIMUM" of field
# FIELD (divided by DIVISOR) per command, in their order.
interleaved() {  # interleaved FIELD DIVISOR COMMAND...
    local field=$1 divisor=$2 i k
    shift 2
    local -a files=()
    for ((k = 1; k <= $#; k++)); do files+=("$(mktemp "$work/runs.XXXXXX")"); done
    for ((i = 0; i < runs; i++)); do
        k=0
        for command in "$@"; do
            eval "$command" | awk -v f="$field" -v d="$divisor" '$f != "nan" { print $f / d }' >>"${files[k]}"
            k=$((k + 1))
        done
    done
    for file in "${files[@]}"; do
        echo "$(median_of <"$file") $(sort -g "$file" | head -n 1 | grep . || echo nan)"
        rm -f "$file"
    done
}
# A row of medians with the minima in brackets: WHAT OURS PEER THEIRS UNIT, OURS and THEIRS as
# interleaved prints them.
row_min() {  # row_min WHAT "MEDIAN MIN" PEER "MEDIAN MIN" UNIT
    awk -v what="$1" -v o="$2" -v ref="$3" -v r="$4" -v u="$5" 'BEGIN {
        split(o, a, " "); split(r, b, " ")
        if (a[1] == "nan" || b[1] == "nan" || a[1] == "" || b[1] == "")
            printf "%-34s %9s %-3s %-22s %9s %-3s %7s\n", what, a[1], u, ref, b[1], u, "-";
        else printf "%-34s %9.1f (%.1f) %-3s %-22s %9.1f (%.1f) %-3s %6.2fx\n", what, a[1], a[2], u, ref, b[1], b[2], u, b[1] / a[1] }'
}
# The peers that are installed, as "LABEL|COMMAND" (the file is appended); every one at our
# window's size where it takes one.
peer_commands() {
    echo "feh|feh -g 800x600"
    echo "feh --scale-down (fit)|feh -g 800x600 --scale-down"
    command -v nsxiv >/dev/null && echo "nsxiv (fit)|nsxiv -g 800x600"
    command -v nsxiv >/dev/null && echo "nsxiv (1:1)|nsxiv -g 800x600 -z 100"
    command -v ristretto >/dev/null && echo "Ristretto (fit)|ristretto"
    command -v eog >/dev/null && echo "Eye of GNOME (fit)|eog --new-instance"
}
# Our row against every peer for one measure of one file: FIELD of until_shown's line.
against_peers() {  # against_peers WHAT FIELD DIVISOR UNIT FILE
    local what=$1 field=$2 divisor=$3 unit=$4 file=$5 label command
    local -a labels=("ours") commands=("until_shown $magenta $build/kalidrome $file")
    while IFS='|' read -r label command; do
        labels+=("$label")
        commands+=("until_shown $magenta $command $file")
    done < <(peer_commands)
    local -a results
    mapfile -t results < <(interleaved "$field" "$divisor" "${commands[@]}")
    local k
    for ((k = 1; k < ${#labels[@]}; k++)); do row_min "$what" "${results[0]}" "${labels[k]}" "${results[k]}" "$unit"; done
}
row() {  # row WHAT OURS PEER PEER_VALUE UNIT
    awk -v what="$1" -v o="$2" -v ref="$3" -v r="$4" -v u="$5" 'BEGIN {
        if (r == "nan" || o == "nan" || r == "" || o == "") printf "%-34s %9s %-3s %-22s %9s %-3s %7s\n", what, o, u, ref, r, u, "-";
        else printf "%-34s %9.1f %-3s %-22s %9.1f %-3s %6.2fx\n", what, o, u, ref, r, u, r / o }'
}

printf "%-34s %13s  %-22s %13s  %7s\n" "viewer" "ours" "peer" "theirs" "ratio"
echo "-- cold start until the picture is drawn (ours at actual size; $runs interleaved runs, medians and"
echo "   (minima); ratio = theirs / ours of the medians)"
for f in m-640x480.jpg m-4000x3000.jpg m-4000x3000.tif m-4000x3000.bmp m-12000x9000.jpg; do
    against_peers "start, ${f#m-}" 1 1 ms "$work/$f"
done

# A viewer started on the magenta picture and kept: $viewer, its process. Its window gets the
# focus (without a window manager nothing has it), then PREPARE (a command) runs, all untimed. A
# second to settle: Ristretto lists the picture's folder only after showing it, and its Right
# key does nothing until then. With STRIPES, the magenta picture must show that many stripes
# across the screen (the whole picture: the fit has taken).
viewer=
open_on_magenta() {  # open_on_magenta PREPARE STRIPES PROGRAM...
    local prepare=$1 stripes=$2; shift 2
    read -r _ _ viewer < <(until_shown $magenta --keep "$@")
    [ -n "$viewer" ] || return 1
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --pid "$viewer" | head -n 1)" || return 1
    $prepare
    sleep 1
    # A fit that did not take measures nothing (nan), rather than a picture at another size.
    [ "$stripes" = 0 ] || "$clock" until $magenta --stripes "$stripes" true >/dev/null || { stop_viewer; return 1; }
}
# Ends $viewer, within five seconds (a box of its own may hold a viewer up).
stop_viewer() {
    [ -n "$viewer" ] || return 0
    kill "$viewer" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$viewer" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$viewer" 2>/dev/null || true
    viewer=
}
# The time from a step to the next picture, the green one (with STRIPES of it, as above): the
# step is a hand-off to our running instance (a second start on the green picture's file) or
# KEY, sent by xdotool.
next_picture() {  # next_picture PREPARE STRIPES hand-off|KEY PROGRAM...
    local prepare=$1 stripes=$2 step=$3; shift 3
    if open_on_magenta "$prepare" "$stripes" "$@"; then
        if [ "$step" = hand-off ]; then
            until_shown $green --stripes "$stripes" "$build/kalidrome" "$work/g-4000x3000.jpg"
        else
            until_shown $green --stripes "$stripes" xdotool key "$step"
        fi
    else
        echo nan
    fi
    stop_viewer
}
# "Image to frame", the first item of our Operations menu, by the keyboard.
ours_fit() { xdotool key alt+o sleep 0.7 key Return; }
# Ristretto's Default Zoom set to Normal Size: the next picture comes at actual size.
ristretto_actual_size() { xdotool key alt+0; }
ristretto_then_right() { ristretto_actual_size; sleep 1; step_right; }
pair=("$work/pair/1.jpg" "$work/pair/2.jpg")

echo "-- the next 4000x3000 picture: ours a hand-off to the running instance, the peers their key"
o=$(median 1 next_picture true 0 hand-off "$build/kalidrome" "$work/m-4000x3000.jpg")
row "next picture 4000x3000" "$o" "feh (space)" "$(median 1 next_picture true 0 space feh "${pair[@]}")" ms
command -v ristretto >/dev/null &&
    row "next picture 4000x3000" "$o" "Ristretto (1:1, Right)" \
        "$(median 1 next_picture ristretto_actual_size 0 Right ristretto "${pair[0]}")" ms
echo "-- the same, fitted to the window: ours after \"Image to frame\"; until the whole picture shows"
o=$(median 1 next_picture ours_fit 10 hand-off "$build/kalidrome" "$work/m-4000x3000.jpg")
row "next picture 4000x3000, fit" "$o" "feh --scale-down" \
    "$(median 1 next_picture true 10 space feh --scale-down "${pair[@]}")" ms
command -v ristretto >/dev/null &&
    row "next picture 4000x3000, fit" "$o" "Ristretto (Right)" "$(median 1 next_picture true 10 Right ristretto "${pair[0]}")" ms

echo "-- dragging a window edge over a fitted 4000x3000 picture: the longest the window's thread kept"
echo "   its events waiting, by the answers to _NET_WM_PING during 25 sizes from 800x600 to 1100x900 and"
echo "   back (goal: within 16 ms; viewers that answer no ping show nan)"
drag_latency() {  # drag_latency PREPARE PROGRAM...
    local prepare=$1; shift
    if open_on_magenta "$prepare" 10 "$@"; then
        "$clock" resize-latency "$(xdotool search --onlyvisible --pid "$viewer" | head -n 1)" 800x600 1100x900 12 \
            2>/dev/null || echo nan
    else
        echo nan
    fi
    stop_viewer
}
o=$(median 1 drag_latency ours_fit "$build/kalidrome" "$work/m-4000x3000.jpg")
awk -v ms="$o" 'BEGIN { printf "%-34s %9s ms  %s\n", "longest wait, window edge dragged", ms, (ms != "nan" && ms <= 16 ? "met" : "MISSED") }'
command -v eog >/dev/null &&
    row "longest wait, window edge dragged" "$o" "Eye of GNOME (fit)" \
        "$(median 1 drag_latency true eog --new-instance "$work/m-4000x3000.jpg")" ms
command -v ristretto >/dev/null &&
    row "longest wait, window edge dragged" "$o" "Ristretto (fit)" "$(median 1 drag_latency true ristretto "$work/m-4000x3000.jpg")" ms

echo "-- the folder's next 4000x3000 picture by its key, a second after the step before (read ahead)"
step_right() { xdotool key Right; }
step_space() { xdotool key space; }
triple=("$work/triple/1.jpg" "$work/triple/2.jpg" "$work/triple/3.jpg")
o=$(median 1 next_picture step_right 0 Right "$build/kalidrome" "${triple[0]}")
row "next in folder 4000x3000 (Right)" "$o" "feh (space)" "$(median 1 next_picture step_space 0 space feh "${triple[@]}")" ms
command -v ristretto >/dev/null &&
    row "next in folder 4000x3000 (Right)" "$o" "Ristretto (1:1, Right)" \
        "$(median 1 next_picture "ristretto_then_right" 0 Right ristretto "${triple[0]}")" ms
step_n() { xdotool key n; }
command -v nsxiv >/dev/null &&
    row "next in folder 4000x3000 (Right)" "$o" "nsxiv (1:1, n)" \
        "$(median 1 next_picture step_n 0 n nsxiv -g 800x600 -z 100 "${triple[@]}")" ms
command -v eog >/dev/null &&
    row "next in folder 4000x3000 (Right)" "$o" "Eye of GNOME (Right)" \
        "$(median 1 next_picture step_right 0 Right eog --new-instance "${triple[0]}")" ms

echo "-- slide show at a 1 s interval over $((runs + 1)) 4000x3000 pictures, magenta and green in turn"
# Per advance, the time from when it was due until the next picture is drawn; and the time
# between two pictures, the pace the show comes to. When an advance is due is seen from outside, as the first file the viewer
# opens after the picture before was drawn: feh's timer reads the next picture at once; our
# show's tick starts the launcher, build/kalidrome, to hand the next picture over. The time
# between two pictures less the interval is no measure of ours: our interval starts again when a
# hand-off arrives, before the picture is read, so the reading falls within the interval.
show=$work/show
mkdir -p "$show"
in_turn=(m g)
for i in $(seq 0 "$runs"); do cp "$work/${in_turn[i % 2]}-4000x3000.jpg" "$show/$(printf %03d "$i").jpg"; done
# Lines "LATENCY_MS GAP_MS", one an advance.
advances() {  # advances OPENED_PATH PROGRAM...
    local opened=$1; shift
    "$clock" advances $magenta $green "$runs" --opened "$opened" "$@" 2>/dev/null || true
}
# The first visible window whose name matches, within ten seconds.
window_named() {  # window_named REGEX
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
        sleep 0.1
    done
    return 1
}
# Our show, up to the last key: the empty viewer's Scan and play button (found by its colour),
# then the folder typed into the chooser's location field (Ctrl+L; Delete drops the field's
# inline completion of a subfolder's name). Return, which starts the show, is left to the clock.
scan_button="rgb(232,184,48)"
choose_show_folder() {
    window_named "^Zero - Kalidrome\$" >/dev/null || return 1
    sleep 0.5
    local w h x y chooser
    IFS='x+' read -r w h x y < <("$im" x:root -alpha off -fill black +opaque "$scan_button" \
        -fill white -opaque "$scan_button" -format %@ info:)
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    chooser=$(window_named "^Choise sliding folder and press OK button\$") || return 1
    sleep 0.5
    xdotool windowfocus --sync "$chooser" key ctrl+l sleep 0.5 type "$show/"
    xdotool sleep 1 key Delete sleep 0.3
}
ours_show() {
    "$build/kalidrome" >/dev/null 2>&1 & viewer=$!
    ! choose_show_folder || advances "$build/kalidrome" xdotool key Return
    stop_viewer
}
ours=$(ours_show)
feh=$(advances "$show" feh -D 1 --sort filename "$show")
row "slide-show advance 4000x3000" "$(column_median 1 <<<"$ours")" "feh -D 1" "$(column_median 1 <<<"$feh")" ms
row "slide-show gap, 1 s interval" "$(column_median 2 <<<"$ours")" "feh -D 1" "$(column_median 2 <<<"$feh")" ms

echo "-- the grid of a folder whose thumbnails are cached: from Enter until every cell shows"
echo "   (goal: within 100 ms)"
# 15 photos of 4000x3000, the cells the first window shows (three rows of five): the last row,
# asked for last, magenta; the rest green. The first opening fills the cache.
grid=$work/grid
mkdir -p "$grid"
"$im" -size 4000x3000 xc:"rgb($green)" -quality 90 "$work/grid-green.jpg"
"$im" -size 4000x3000 xc:"rgb($magenta)" -quality 90 "$work/grid-magenta.jpg"
for i in $(seq -w 1 15); do cp "$work/grid-$([ "$i" -le 10 ] && echo green || echo magenta).jpg" "$grid/$i.jpg"; done
read -r _ _ viewer < <(until_shown $green --keep "$build/kalidrome" "$grid/01.jpg")
if [ -n "$viewer" ] && xdotool windowfocus --sync "$(xdotool search --onlyvisible --pid "$viewer" | head -n 1)"; then
    "$clock" until $magenta --stripes 5 xdotool key Return >/dev/null
    o=$(for _ in $(seq "$runs"); do
        xdotool key Escape
        sleep 1
        until_shown $magenta --stripes 5 xdotool key Return
    done | column_median 1)
else
    o=nan
fi
stop_viewer
awk -v ms="$o" 'BEGIN { printf "%-34s %9s ms  %s\n", "cached grid, 15 cells", ms, (ms != "nan" && ms <= 100 ? "met" : "MISSED") }'

echo "-- a folder of 10,000 small pictures, its thumbnails not made yet (goal: the grid within 200 ms)"
# From Enter until the first rows' thumbnails show (the grid, its placeholders drawn before them,
# within that time); then End and Home, with the workers still making the rest: until the last
# picture's thumbnail, and the first's again. The shown (first) picture green, the last blue, the
# others magenta; the cache is emptied before each run.
many=$work/many
mkdir -p "$many"
"$im" -size 64x48 xc:"rgb($green)" "$many/p00000.png"
"$im" -size 64x48 xc:"rgb($magenta)" "$work/many-magenta.png"
for i in $(seq 1 9998); do ln "$work/many-magenta.png" "$many/p$(printf %05d "$i").png"; done
"$im" -size 64x48 xc:"rgb(0,0,255)" "$many/p09999.png"
read -r _ _ viewer < <(until_shown $green --keep "$build/kalidrome" "$many/p00000.png")
if [ -n "$viewer" ] && xdotool windowfocus --sync "$(xdotool search --onlyvisible --pid "$viewer" | head -n 1)"; then
    times=$(for _ in $(seq "$runs"); do
        rm -rf "$XDG_CACHE_HOME/thumbnails"
        sleep 0.5
        enter=$(until_shown $magenta --stripes 4 xdotool key Return | awk '{ print $1 }')
        sleep 0.3
        end=$(until_shown 0,0,255 xdotool key End | awk '{ print $1 }')
        sleep 0.3
        home=$(until_shown $green xdotool key Home | awk '{ print $1 }')
        echo "$enter $end $home"
        xdotool key Escape
        sleep 1
    done)
else
    times="nan nan nan"
fi
stop_viewer
awk -v ms="$(column_median 1 <<<"$times")" 'BEGIN {
    printf "%-34s %9s ms  %s\n", "10,000 files: Enter to the grid", ms, (ms != "nan" && ms <= 200 ? "met" : "MISSED") }'
printf "%-34s %9s ms\n" "10,000 files: End, thumbnail shown" "$(column_median 2 <<<"$times")"
printf "%-34s %9s ms\n" "10,000 files: back Home" "$(column_median 3 <<<"$times")"

echo "-- second start: a hand-off to the running instance until the launcher ends"
read -r _ _ viewer < <(until_shown $magenta --keep "$build/kalidrome" "$work/m-640x480.jpg")
second=$(unset DISPLAY; "$clock" runs 41 "$build/kalidrome" "$work/m-640x480.jpg")
bare=$(unset DISPLAY; "$clock" runs 41 /bin/true)
stop_viewer
awk -v o="$second" -v t="$bare" 'BEGIN { printf "%-34s %9.2f ms  %-22s %9.2f ms  %6.2fx (target at most 5x)\n", "second start (hand-off)", o, "/bin/true", t, o / t }'

echo "-- resident memory once settled after the picture is drawn (its full picture after a quick look; ratio = theirs / ours)"
for f in m-4000x3000.jpg m-12000x9000.jpg; do
    against_peers "memory, ${f#m-}" 2 1024 MB "$work/$f"
done

echo "-- peak memory showing a 16000x16000 JPEG at actual size (ratio = peak / the picture's 768 MB)"
# The picture, one display copy of what shows, nothing at full size twice: at most 1.6x.
big=$work/m-16000x16000.jpg
"$build/kalidrome-img" convert "$work/m-640x480.jpg" "$big" --stretch 16000x16000 --quality 90 >/dev/null
peak_kb() { /usr/bin/time -f %M -o "$work/peak" "$clock" until $magenta "$@" >/dev/null 2>&1 && cat "$work/peak" || echo nan; }
o=$(for _ in $(seq "$runs"); do peak_kb "$build/kalidrome" "$big"; done | median_of)
awk -v o="$o" 'BEGIN { bytes = 16000 * 16000 * 3;
    if (o == "nan") printf "%-34s %9s MB  (not shown)\n", "peak, 16000x16000 JPEG", o;
    else printf "%-34s %9.1f MB  %-22s %9.1f MB  %6.2fx (target at most 1.6x)\n", "peak, 16000x16000 JPEG", o / 1024, "the picture", bytes / 1048576, o * 1024 / bytes }'
