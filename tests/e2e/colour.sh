#!/usr/bin/env bash
# Pictures tagged with a wide-gamut profile (Adobe RGB) are shown as ImageMagick's
# `-profile sRGB.icc` converts them, in every format that carries a profile, at actual size and
# fitted; the same picture untagged shows its values as they are. Save As keeps the profile.
set -u
KALIDROME=$1
. "$(dirname "$0")/lib.sh"
decide_file_types
icc=/usr/share/color/icc
mkdir -p "$work/shown" "$work/out"

# The colours 60 pixels left and right of the window's middle.
sides() {
    read -r x y < <(window_centre "$main")
    echo "$(pixel_at $((x - 60)) "$y") $(pixel_at $((x + 60)) "$y")"
}
# Whether two "r,g,b r,g,b" lists differ by at most 3 in every channel.
near() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        gsub(/[ ,]/, " ", a); gsub(/[ ,]/, " ", b); n = split(a, x, " "); if (split(b, y, " ") != n || n != 6) exit 1
        for (i = 1; i <= n; i++) { d = x[i] - y[i]; if (d > 3 || d < -3) exit 1 }
    }'
}
shows_near() { near "$(sides)" "$1"; }
# What ImageMagick shows of a file's two halves once converted to sRGB.
expected() {  # expected FILE
    convert "$1" -profile "$icc/sRGB.icc" -depth 8 -format '%[fx:int(255*p{90,100}.r+.5)],%[fx:int(255*p{90,100}.g+.5)],%[fx:int(255*p{90,100}.b+.5)] %[fx:int(255*p{210,100}.r+.5)],%[fx:int(255*p{210,100}.g+.5)],%[fx:int(255*p{210,100}.b+.5)]' info:
}
profile_of() { identify -format '%[profile:icc]' "$1" 2>/dev/null; }

# A green Adobe RGB has and sRGB has not, and a pink both have.
convert -size 150x200 xc:'#20a040' -size 150x200 xc:'#d04090' +append "$work/base.png"
for f in jpg png tif webp; do
    convert "$work/base.png" -quality 95 -profile "$icc/compatibleWithAdobeRGB1998.icc" "$work/shown/tagged.$f"
done
cp "$work/base.png" "$work/shown/untagged.png"
convert -size 1500x2000 xc:'#20a040' -size 1500x2000 xc:'#d04090' +append -quality 95 \
    -profile "$icc/compatibleWithAdobeRGB1998.icc" "$work/large.jpg"
check "the fixtures carry the profile" test "$(profile_of "$work/shown/tagged.webp")" = "Compatible with Adobe RGB (1998)"
check "sRGB differs from the file's values" test "$(expected "$work/shown/tagged.png")" != "32,160,64 208,64,144"

"$KALIDROME" "$work/shown/tagged.jpg" 2>"$work/stderr" & pid=$!
main=$(wait_window "^tagged\\.jpg - Kalidrome\$") || { echo "FAIL: no main window" >&2; exit 1; }
for f in jpg png tif webp; do
    [ "$f" = jpg ] || xdotool windowfocus --sync "$main" key Right
    check "$f: opened" window_title_is "tagged.$f - Kalidrome" 10
    want=$(expected "$work/shown/tagged.$f")
    check "$f: shown in sRGB ($want; shown $(sides))" eventually shows_near "$want"
done
xdotool windowfocus --sync "$main" key Right
check "untagged: opened" window_title_is "untagged.png - Kalidrome" 10
check "untagged: shown as it is" eventually shows_near "32,160,64 208,64,144"

xdotool windowfocus --sync "$main" key Home
check "back to the first" window_title_is "tagged.jpg - Kalidrome" 10
xdotool windowfocus --sync "$main" key Right
check "tagged PNG again" window_title_is "tagged.png - Kalidrome" 10
save_as "$main" "$work/out/saved.tif" 7
check "Save As TIFF: caption" window_title_is "SAVED.TIF" 10
check "Save As TIFF keeps the profile" test "$(profile_of "$work/out/saved.tif")" = "Compatible with Adobe RGB (1998)"
check "and the file's own values" test "$(convert "$work/out/saved.tif" -format '%[hex:p{90,100}] %[hex:p{210,100}]' info:)" = "20A040 D04090"
save_as "$main" "$work/out/saved.png" 8
check "Save As PNG: caption" window_title_is "SAVED.PNG" 10
check "Save As PNG keeps the profile" test "$(exiftool -s3 -ProfileDescription "$work/out/saved.png")" = "Compatible with Adobe RGB (1998)"

# Fitted, a large picture is drawn from a reduced copy: in sRGB all the same.
open_typed "$main" "$work/large.jpg"
check "large: opened" window_title_is "large.jpg - Kalidrome" 10
xdotool windowfocus --sync "$main" key 0
check "large, fitted: shown in sRGB" eventually shows_near "$(expected "$work/shown/tagged.jpg")"

check "still running" kill -0 $pid
stop_viewer $pid
check "nothing on stderr" test ! -s "$work/stderr"
cat "$work/stderr" >&2
finish
