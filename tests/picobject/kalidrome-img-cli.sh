#!/usr/bin/env bash
# kalidrome-img exit codes and output: 0 done, 1 unreadable input or unwritable output (with the
# reason on stderr), 2 usage.
# Usage: kalidrome-img-cli.sh TOOL FIXTURES MAKE-GREY-JPEG
set -uo pipefail
tool=$1
fixtures=$2
make_grey_jpeg=$3
out=$(mktemp -d "${KALIDROME_TEST_SCRATCH:-${TMPDIR:-/tmp}}/cli.XXXXXX")
failures=0

expect() {  # expect CODE ARGS...
    local want=$1
    shift
    "$tool" "$@" >"$out/stdout" 2>"$out/stderr"
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: kalidrome-img $* exited $got, expected $want"
        cat "$out/stderr"
        failures=$((failures + 1))
    elif [ "$want" -ne 0 ] && [ "$(wc -l <"$out/stderr")" -lt 1 ]; then
        echo "FAIL: kalidrome-img $* gave no message"
        failures=$((failures + 1))
    fi
}

# The tool links the window's save code but none of the toolkit: it starts without a display.
# (librsvg brings gdk-pixbuf, an image loader that needs none.)
if ldd "$tool" | grep -E 'lib(wx_|gtk|gdk-)'; then
    echo "FAIL: kalidrome-img loads the toolkit"
    failures=$((failures + 1))
fi

expect 0 info "$fixtures/tga32.tga"
printf 'format: TGA\nwidth: 13\nheight: 7\nbits per pixel: 32\n' | diff - "$out/stdout" || failures=$((failures + 1))

expect 0 convert "$fixtures/jpgbaseline.jpg" "$out/small.pcx" --stretch 5x3 --rotate 90 --depth 8 --palette fixed --invert --reverse
expect 0 info "$out/small.pcx"
printf 'format: PCX\nwidth: 3\nheight: 5\nbits per pixel: 8\n' | diff - "$out/stdout" || failures=$((failures + 1))
expect 0 convert "$fixtures/bmp24.bmp" "$out/q.jpg" --quality 20

# Our PNG read back by ImageMagick is the picture, alpha included; into a format without alpha the
# picture goes over white.
convert -size 29x17 gradient:'rgba(255,0,0,0)-rgba(0,0,255,1)' -define png:color-type=6 "$out/alpha-in.png"
expect 0 convert "$out/alpha-in.png" "$out/alpha-out.png"
expect 0 info "$out/alpha-out.png"
printf 'format: PNG\nwidth: 29\nheight: 17\nbits per pixel: 32\n' | diff - "$out/stdout" || failures=$((failures + 1))
[ "$(compare -metric AE "$out/alpha-in.png" "$out/alpha-out.png" null: 2>&1)" = 0 ] ||
    { echo "FAIL: our PNG is not the picture it was made from"; failures=$((failures + 1)); }
# WebP at quality 100 is lossless: dwebp reads the picture back exactly; at 80 it is close.
expect 0 convert "$out/alpha-in.png" "$out/lossless.webp" --quality 100
dwebp -quiet "$out/lossless.webp" -o "$out/lossless.png"
[ "$(compare -metric AE "$out/alpha-in.png" "$out/lossless.png" null: 2>&1)" = 0 ] ||
    { echo "FAIL: our lossless WebP is not the picture"; failures=$((failures + 1)); }
expect 0 convert "$out/alpha-in.png" "$out/lossy.webp" --quality 80
dwebp -quiet "$out/lossy.webp" -o "$out/lossy.png"
worst=$(compare -metric PAE "$out/alpha-in.png" "$out/lossy.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v w="$worst" 'BEGIN { exit !(w < 0.1) }' ||
    { echo "FAIL: our lossy WebP differs by $worst at worst"; failures=$((failures + 1)); }
# AVIF and HEIC are read as the window reads them (a lossless AVIF back exactly), never written.
heif-enc -q 90 -o "$out/in.heic" "$out/alpha-in.png" >/dev/null 2>&1
avifenc -s 10 -l "$out/alpha-in.png" "$out/in.avif" >/dev/null
for read in "in.avif AVIF" "in.heic HEIC"; do
    read -r name kind <<<"$read"
    expect 0 info "$out/$name"
    printf 'format: %s\nwidth: 29\nheight: 17\nbits per pixel: 32\n' "$kind" | diff - "$out/stdout" || failures=$((failures + 1))
done
expect 0 convert "$out/in.avif" "$out/from-avif.png"
[ "$(compare -metric AE "$out/alpha-in.png" "$out/from-avif.png" null: 2>&1)" = 0 ] ||
    { echo "FAIL: a lossless AVIF is not read as the picture"; failures=$((failures + 1)); }
# JPEG XL and SVG are read: a lossless JPEG XL and a drawing become PNGs of the same pixels; they
# are not written (a usage error naming the format).
cjxl --quiet -d 0 "$out/alpha-in.png" "$out/alpha.jxl"
expect 0 info "$out/alpha.jxl"
printf 'format: JXL\nwidth: 29\nheight: 17\nbits per pixel: 32\n' | diff - "$out/stdout" || failures=$((failures + 1))
expect 0 convert "$out/alpha.jxl" "$out/from-jxl.png"
[ "$(compare -metric AE "$out/alpha-in.png" "$out/from-jxl.png" null: 2>&1)" = 0 ] ||
    { echo "FAIL: a lossless JPEG XL is not the picture it was made from"; failures=$((failures + 1)); }
printf '<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="10" height="20" fill="#0f0"/></svg>' \
    >"$out/drawing.svg"
expect 0 info "$out/drawing.svg"
printf 'format: SVG\nwidth: 30\nheight: 20\nbits per pixel: 32\n' | diff - "$out/stdout" || failures=$((failures + 1))
expect 0 convert "$out/drawing.svg" "$out/from-svg.png"
[ "$(convert "$out/from-svg.png" -format '%[pixel:p{5,5}] %[pixel:p{25,5}]' info:)" = "srgba(0,255,0,1) srgba(0,0,0,0)" ] ||
    { echo "FAIL: the drawing's PNG is not what it draws"; failures=$((failures + 1)); }
for read_only in avif heic jxl svg; do
    expect 2 convert "$out/alpha-in.png" "$out/written.$read_only"
    grep -qi "$read_only is read here, not written" "$out/stderr" ||
        { echo "FAIL: writing .$read_only gave: $(cat "$out/stderr")"; failures=$((failures + 1)); }
    [ ! -e "$out/written.$read_only" ] || { echo "FAIL: a .$read_only was written"; failures=$((failures + 1)); }
done
for still in bmp jpg pcx gif; do
    expect 0 convert "$out/alpha-in.png" "$out/flat.$still"
    # The top row is clear (white), the bottom row opaque blue.
    top=$(convert "$out/flat.$still" -crop 1x1+14+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    bottom=$(convert "$out/flat.$still" -crop 1x1+14+16 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    case "$still:$top:$bottom" in
        jpg:#F[8-F]F[8-F]F[8-F]:#0[0-7]0[0-7]F[0-F] | *:#FFFFFF:#0000FF) ;;
        *) echo "FAIL: $still of a transparent picture shows $top over $bottom"; failures=$((failures + 1)) ;;
    esac
done

expect 1 info "$out/does-not-exist.bmp"
expect 1 info "$fixtures/README.md"
expect 1 convert "$out/does-not-exist.bmp" "$out/x.bmp"
expect 1 convert "$fixtures/bmp24.bmp" "$out/no-folder/x.bmp"
head -c 100 "$fixtures/bmp24.bmp" >"$out/truncated.bmp"
expect 1 info "$out/truncated.bmp"

# Broken files, each with the reason it gets: "kalidrome-img: FILE: REASON" on stderr, exit 1.
python3 - "$out" "$fixtures" <<'PY'
import struct, sys, os
out, fixtures = sys.argv[1], sys.argv[2]
def bmp(w, h, bits, compression=0):
    b = bytearray(54)
    b[0:2] = b"BM"
    struct.pack_into("<IxxxxI", b, 2, 54, 54)
    struct.pack_into("<IiiHHI", b, 14, 40, w, h, 1, bits, compression)
    return bytes(b)
def fixture(name):
    return open(os.path.join(fixtures, name), "rb").read()
files = {
    "wide.bmp": bmp(100000, 1, 24),
    "bits7.bmp": bmp(2, 2, 7) + bytes(64),
    "rle7.bmp": bmp(2, 2, 24, 7) + bytes(64),
    "text.jpg": b"hello, this is not a picture\n",
    "empty.gif": b"",
    "cut.jpg": fixture("jpgbaseline.jpg")[:300],
    "cut.tif": fixture("tif24.tif")[:300],
}
for name, data in files.items():
    open(os.path.join(out, name), "wb").write(data)
PY
ln -s loop-b.jpg "$out/loop-a.jpg"
ln -s loop-a.jpg "$out/loop-b.jpg"

reason() {  # reason FILE WORDS: info on FILE fails with WORDS in its one line on stderr
    expect 1 info "$out/$1"
    grep -qF -- "kalidrome-img: $out/$1: $2" "$out/stderr" || {
        echo "FAIL: info $1 said: $(cat "$out/stderr"), expected: $2"
        failures=$((failures + 1))
    }
}
reason wide.bmp "BMP: header says 100000 x 1 but no pixel data follows"
reason bits7.bmp "BMP: unsupported depth: 7 bits per pixel"
reason rle7.bmp "BMP: unsupported compression (7)"
reason text.jpg "not a JPEG file"
reason empty.gif "the file is empty"
reason cut.jpg "JPEG: the file ends at byte 300 (libjpeg: "
reason cut.tif "TIFF: the file ends at byte 300 (libtiff: "
reason truncated.bmp "BMP: the file ends at byte 100 of "
reason loop-a.jpg "cannot open the file: Too many levels of symbolic links"
reason does-not-exist.bmp "no such file"

# A picture larger than the library holds is read reduced: info says so, and convert writes the
# reduction only when asked to.
"$make_grey_jpeg" "$out/big.jpg" 20000 20000 || { echo "FAIL: cannot make big.jpg"; failures=$((failures + 1)); }
expect 0 info "$out/big.jpg"
grep -qx "size: reduced to 1/2: 20000 x 20000 is larger than the 268-megapixel limit" "$out/stdout" ||
    { echo "FAIL: info on big.jpg said: $(cat "$out/stdout")"; failures=$((failures + 1)); }
expect 1 convert "$out/big.jpg" "$out/big.bmp"
grep -qF "can only be read reduced to 1/2" "$out/stderr" || { echo "FAIL: convert said: $(cat "$out/stderr")"; failures=$((failures + 1)); }
[ -e "$out/big.bmp" ] && { echo "FAIL: a refused conversion wrote a file"; failures=$((failures + 1)); }
expect 0 convert "$out/big.jpg" "$out/big.pcx" --allow-reduction --depth 8
expect 0 info "$out/big.pcx"
printf 'format: PCX\nwidth: 10000\nheight: 10000\nbits per pixel: 8\n' | diff - "$out/stdout" || failures=$((failures + 1))

# Converting over a file puts a new file in its place: a hard link keeps the old bytes, and a
# failure leaves the old file as it was. No temporary file stays in the folder either way.
listing() {  # listing FOLDER WANT...: FOLDER holds exactly the names WANT
    local folder=$1
    shift
    local got
    got=$(ls -A "$folder" | sort | tr '\n' ' ')
    local want
    want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    [ "$got" = "$want" ] || { echo "FAIL: $folder holds: $got, expected: $want"; failures=$((failures + 1)); }
}
same_bytes() {  # same_bytes FILE COPY WHAT
    cmp -s "$1" "$2" || { echo "FAIL: $3: $1 changed"; failures=$((failures + 1)); }
}
over="$out/over"
mkdir "$over"
expect 0 convert "$fixtures/bmp24.bmp" "$over/pic.bmp"
cp "$over/pic.bmp" "$out/pic.before"
ln "$over/pic.bmp" "$over/link.bmp"
inode=$(stat -c %i "$over/pic.bmp")
expect 0 convert "$fixtures/tga32.tga" "$over/pic.bmp" --stretch 4x3
[ "$(stat -c %i "$over/pic.bmp")" != "$inode" ] || { echo "FAIL: convert rewrote the target in place"; failures=$((failures + 1)); }
same_bytes "$over/link.bmp" "$out/pic.before" "a hard link to the replaced file"
expect 0 info "$over/pic.bmp"
# The Targa's alpha goes over white: BMP keeps none.
printf 'format: BMP\nwidth: 4\nheight: 3\nbits per pixel: 24\n' | diff - "$out/stdout" || failures=$((failures + 1))
listing "$over" pic.bmp link.bmp

# Failures over an existing file, each with its reason on stderr.
cp "$over/pic.bmp" "$out/pic.before"
fails_over() {  # fails_over REASON COMMAND...: the command fails with REASON, pic.bmp whole
    local reason=$1
    shift
    "$@" >"$out/stdout" 2>"$out/stderr"
    local got=$?
    [ "$got" -eq 1 ] || { echo "FAIL: $* exited $got, expected 1"; failures=$((failures + 1)); }
    grep -qF -- "kalidrome-img: cannot write $over/pic.bmp: " "$out/stderr" && grep -qF -- "$reason" "$out/stderr" ||
        { echo "FAIL: $* said: $(cat "$out/stderr"), expected: $reason"; failures=$((failures + 1)); }
    same_bytes "$over/pic.bmp" "$out/pic.before" "a failed convert ($reason)"
    listing "$over" pic.bmp link.bmp
}
# The file size limit stops the write half way (the signal ignored, so write fails with EFBIG).
big_write() { (trap '' XFSZ; ulimit -f 1; "$tool" convert "$fixtures/jpgbaseline.jpg" "$over/pic.bmp" --stretch 400x400); }
fails_over "File too large" big_write
# A picture that cannot be read replaces nothing.
expect 1 convert "$out/truncated.bmp" "$over/pic.bmp"
same_bytes "$over/pic.bmp" "$out/pic.before" "a convert from an unreadable file"
listing "$over" pic.bmp link.bmp
# A directory in the way of the new file stays a directory.
mkdir "$over/dir.bmp"
echo keep >"$over/dir.bmp/inside"
expect 1 convert "$fixtures/bmp24.bmp" "$over/dir.bmp"
grep -qF "kalidrome-img: cannot write $over/dir.bmp: Is a directory" "$out/stderr" ||
    { echo "FAIL: convert onto a directory said: $(cat "$out/stderr")"; failures=$((failures + 1)); }
listing "$over" pic.bmp link.bmp dir.bmp
listing "$over/dir.bmp" inside
# A read-only file system, where one can be mounted (root with the right to mount).
ro="$out/ro"
mkdir "$ro"
if mount -t tmpfs -o size=1m kalidrome-test "$ro" 2>/dev/null; then
    cp "$out/pic.before" "$ro/pic.bmp"
    mount -o remount,ro "$ro"
    expect 1 convert "$fixtures/bmp24.bmp" "$ro/pic.bmp"
    grep -qF "kalidrome-img: cannot write $ro/pic.bmp: cannot create a file in $ro: Read-only file system" "$out/stderr" ||
        { echo "FAIL: convert on a read-only folder said: $(cat "$out/stderr")"; failures=$((failures + 1)); }
    cmp -s "$ro/pic.bmp" "$out/pic.before" || { echo "FAIL: a read-only file changed"; failures=$((failures + 1)); }
    listing "$ro" pic.bmp
    umount "$ro"
else
    echo "note: no tmpfs could be mounted, the read-only folder case is left out"
fi

expect 2
expect 2 info
expect 2 frobnicate "$fixtures/bmp24.bmp"
expect 2 convert "$fixtures/bmp24.bmp"
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.psd"
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.bmp" --depth 7
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.bmp" --rotate 45
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.bmp" --stretch 10
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.bmp" --quality 101
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.bmp" --palette best
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.bmp" --depth
[ -e "$out/x.bmp" ] && { echo "FAIL: a usage error wrote a file"; failures=$((failures + 1)); }

rm -rf "$out"
[ "$failures" -eq 0 ] && echo "all kalidrome-img checks passed"
exit $((failures > 0))
