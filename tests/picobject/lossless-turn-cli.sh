#!/usr/bin/env bash
# `kalidrome-img convert in.jpg out.jpg --rotate/--reverse` turns the JPEG without loss: the very
# pixels (and markers) `jpegtran -perfect -copy all` gives, EXIF kept with Orientation 1; a turn
# that would move partial edge blocks is refused unless --trim (jpegtran -trim) or --reencode.
# Usage: lossless-turn-cli.sh TOOL
set -uo pipefail
tool=$1
out=$(mktemp -d "${KALIDROME_TEST_SCRATCH:-${TMPDIR:-/tmp}}/lossless.XXXXXX")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
tag() { exiftool -s3 -n "-$2" "$1"; }

# A picture whose every turn tells, a whole number of 16-pixel blocks, with a camera, a comment
# and an ICC profile; a second one 4:2:0 and 70x50, whose turns move partial blocks.
convert -size 64x48 gradient:red-blue -fill yellow -draw "rectangle 4,4 20,12" -sampling-factor 2x2 \
    -quality 90 "$out/whole.jpg"
convert -size 70x50 plasma: -seed 3 -sampling-factor 2x2 -quality 90 "$out/part.jpg"
for f in whole part; do
    exiftool -q -overwrite_original -Make=Kalicam -Model="K 1" -Orientation=1 -n -Comment="a comment" \
        "$out/$f.jpg" || fail "exiftool could not write the fixture"
done
icc=/usr/share/color/icc/ghostscript/a98.icc
exiftool -q -overwrite_original "-ICC_Profile<=$icc" "$out/whole.jpg" || fail "exiftool could not embed the profile"

# Each turn against jpegtran's, and again with the EXIF of the source.
cases=("--rotate 90|-rotate 90" "--rotate 180|-rotate 180" "--rotate 270|-rotate 270" "--reverse|-flip horizontal"
       "--reverse --rotate 90|-transverse" "--rotate 90 --reverse|-transpose")
for c in "${cases[@]}"; do
    ours=${c%%|*} theirs=${c#*|}
    # shellcheck disable=SC2086
    "$tool" convert "$out/whole.jpg" "$out/ours.jpg" $ours || { fail "$ours failed"; continue; }
    # shellcheck disable=SC2086
    jpegtran $theirs -perfect -copy all "$out/whole.jpg" >"$out/theirs.jpg"
    same_pixels "$out/ours.jpg" "$out/theirs.jpg" || fail "$ours: not jpegtran's $theirs"
    cmp -s "$out/ours.jpg" "$out/theirs.jpg" || fail "$ours: not byte for byte jpegtran's $theirs"
    [ "$(tag "$out/ours.jpg" Make)" = Kalicam ] || fail "$ours: the camera is lost"
    [ "$(tag "$out/ours.jpg" Comment)" = "a comment" ] || fail "$ours: the comment is lost"
    exiftool -b -ICC_Profile "$out/ours.jpg" | cmp -s - "$icc" || fail "$ours: the ICC profile is lost"
done

# The orientation the file had is the first turn; the result says 1.
exiftool -q -overwrite_original -Orientation=6 -n "$out/whole.jpg"
"$tool" convert "$out/whole.jpg" "$out/ours.jpg" --rotate 90 || fail "turning an oriented JPEG failed"
jpegtran -rotate 180 -perfect -copy all "$out/whole.jpg" >"$out/theirs.jpg"
same_pixels "$out/ours.jpg" "$out/theirs.jpg" || fail "orientation 6 and a quarter turn: not upside down"
[ "$(tag "$out/ours.jpg" Orientation)" = 1 ] || fail "the orientation is not 1 after the turn"
[ "$(tag "$out/ours.jpg" Model)" = "K 1" ] || fail "the model is lost with the orientation"

# Partial blocks: refused with the reason, trimmed on --trim, encoded again on --reencode.
"$tool" convert "$out/part.jpg" "$out/refused.jpg" --rotate 90 2>"$out/stderr" && fail "a partial turn was not refused"
grep -q "whole number of JPEG blocks" "$out/stderr" || fail "the refusal gives no reason: $(cat "$out/stderr")"
[ -e "$out/refused.jpg" ] && fail "a refused turn wrote a file"
"$tool" convert "$out/part.jpg" "$out/trimmed.jpg" --rotate 90 --trim || fail "--trim failed"
jpegtran -rotate 90 -trim -copy all "$out/part.jpg" >"$out/theirs.jpg"
same_pixels "$out/trimmed.jpg" "$out/theirs.jpg" || fail "--trim: not jpegtran's -trim"
[ "$(identify -format %wx%h "$out/trimmed.jpg")" = 48x70 ] || fail "--trim: not 48x70 (the partial rows off)"
"$tool" convert "$out/part.jpg" "$out/again.jpg" --rotate 90 --reencode || fail "--reencode failed"
[ "$(identify -format %wx%h "$out/again.jpg")" = 50x70 ] || fail "--reencode: not every pixel"
# Any other change, and the picture is encoded anew.
"$tool" convert "$out/part.jpg" "$out/inverted.jpg" --rotate 90 --invert || fail "a turn and an invert failed"
[ "$(identify -format %wx%h "$out/inverted.jpg")" = 50x70 ] || fail "an inverted turn was not encoded anew"

[ $failures -eq 0 ] && echo "lossless turns: all passed"
exit $((failures > 0))
