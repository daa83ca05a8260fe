#!/usr/bin/env bash
# Ctrl+P prints the shown picture: through GTK's "Print to File" into a PDF whose page shows it,
# at its own size (the file's resolution, else 96 pixels per inch) when it fits, else shrunk to
# half an inch from the paper's edges, and centred.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types

# print_to_pdf FOLDER PICTURE: prints the picture from a fresh window into FOLDER/output.pdf.
print_to_pdf() {
    local folder=$1 picture=$2 name pid main dialog
    name=$(basename "$picture")
    # "Print to File" writes output.pdf into the current folder.
    (cd "$folder" && exec "$KALIDROME" "$picture") & pid=$!
    if main=$(wait_window "^${name//./\\.} - Kalidrome\$"); then
        sleep 0.5
        xdotool windowfocus --sync "$main" key ctrl+p
        if dialog=$(wait_window "^Print\$"); then
            sleep 1
            eval "$(xdotool getwindowgeometry --shell "$dialog")"
            xdotool mousemove $((X + 80)) $((Y + 85)) click 1  # the "Print to File" row
            sleep 0.5
            xdotool windowfocus --sync "$dialog" key Return
        fi
    fi
    for _ in $(seq 1 100); do [ -s "$folder/output.pdf" ] && break; sleep 0.1; done
    sleep 0.5
    check "$name: still running" kill -0 $pid
    stop_viewer $pid
    test -s "$folder/output.pdf"
}

near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) <= d && (b - a) <= d) }'; }
near_size() { near "${1%x*}" "${2%x*}" 1 && near "${1#*x}" "${2#*x}" 1; }  # near_size WxH WxH

# The picture's name, its size, in points the size it must print at on the page ("fit": as large
# as the margins allow), and the resolution its file names ("-": none).
while read -r name size expected dpi; do
    mkdir -p "$work/$name"
    density=()
    [ "$dpi" != - ] && density=(-units PixelsPerInch -density "$dpi")
    convert -size "$size" xc:'#ff0000' "${density[@]}" "$work/$name.bmp"
    if ! print_to_pdf "$work/$name" "$work/$name.bmp"; then
        failures=$((failures + 1)); echo "FAIL: $name: no PDF was printed" >&2; continue
    fi
    pdf=$work/$name/output.pdf
    # The picture's own pixels are in the PDF, not a blown-up copy.
    read -r iw ih ppi < <(pdfimages -list "$pdf" | awk 'NR > 2 { print $4, $5, $13 }')
    check "$name: its pixels printed as they are (got ${iw:-none} x ${ih:-none})" test "${iw:-}x${ih:-}" = "$size"
    read -r pw ph < <(pdfinfo "$pdf" | awk '/^Page size:/ { print $3, $5 }')
    # At 72 per inch a pixel of the page is a point.
    if pdftoppm -r 72 -png -singlefile "$pdf" "$work/$name/page" 2>/dev/null; then
        page=$work/$name/page.png
        middle=$(convert "$page" -gravity center -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
        corner=$(convert "$page" -crop "1x1+0+0" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
        # Shrinking may leave the red a shade off full.
        check "$name: the picture in the middle of the page (got $middle)" grep -q '^#F.0.0.$' <<<"$middle"
        check "$name: paper around it (got $corner)" test "$corner" = "#FFFFFF"
        IFS='x+' read -r w h x y < <(convert "$page" -fuzz 20% -format '%@' info:)
        left=$x top=$y right=$(awk -v p="$pw" -v x="$x" -v w="$w" 'BEGIN { print p - x - w }')
        bottom=$(awk -v p="$ph" -v y="$y" -v h="$h" 'BEGIN { print p - y - h }')
        echo "$name: ${w}x$h pt at $x,$y on $pw x $ph pt, $ppi per inch"
        check "$name: centred across (margins $left, $right)" near "$left" "$right" 1.5
        check "$name: centred down (margins $top, $bottom)" near "$top" "$bottom" 1.5
        for m in "$left" "$top"; do
            check "$name: half an inch of paper kept (margin $m)" awk -v m="$m" 'BEGIN { exit !(m >= 35) }'
        done
        if [ "$expected" = fit ]; then
            tightest=$(awk -v a="$left" -v b="$top" 'BEGIN { print (a < b ? a : b) }')
            check "$name: grown to the margins (tightest $tightest)" near "$tightest" 36 1.5
        else
            check "$name: printed at its own size ${expected} pt (got ${w}x$h)" \
                near_size "${w}x$h" "$expected"
            want=96
            [ "$dpi" != - ] && want=$dpi
            check "$name: $want pixels per inch (got $ppi)" test "$ppi" = "$want"
        fi
    else
        failures=$((failures + 1)); echo "FAIL: $name: the PDF does not render" >&2
    fi
done <<'CASES'
small 64x48 48x36 -
medium 400x300 300x225 -
dense 600x450 144x108 300
wide 2000x300 fit -
tall 300x2000 fit -
CASES
finish
