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

expect 0 info "$fixtures/tga32.tga"
printf 'format: TGA\nwidth: 13\nheight: 7\nbits per pixel: 32\n' | diff - "$out/stdout" || failures=$((failures + 1))

expect 0 convert "$fixtures/jpgbaseline.jpg" "$out/small.pcx" --stretch 5x3 --rotate 90 --depth 8 --palette fixed --invert --reverse
expect 0 info "$out/small.pcx"
printf 'format: PCX\nwidth: 3\nheight: 5\nbits per pixel: 8\n' | diff - "$out/stdout" || failures=$((failures + 1))
expect 0 convert "$fixtures/bmp24.bmp" "$out/q.jpg" --quality 20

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

expect 2
expect 2 info
expect 2 frobnicate "$fixtures/bmp24.bmp"
expect 2 convert "$fixtures/bmp24.bmp"
expect 2 convert "$fixtures/bmp24.bmp" "$out/x.png"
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
