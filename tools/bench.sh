#!/usr/bin/env bash
# `make bench`: the image library against ImageMagick, libvips, djpeg/cjpeg, dwebp, heif-convert,
# avifdec, djxl, rsvg-convert and Pillow, on the same generated 4000x3000 picture in each format and
# depth, in one run.
#
# The fair figures are one core each: ours with one thread, MAGICK_THREAD_LIMIT=1,
# VIPS_CONCURRENCY=1 (Pillow and djpeg/cjpeg use one anyway). Threaded figures follow apart.
# Our times are of the operation alone, measured inside kalidrome-bench; the other tools run as
# programs, so their start-up time (measured on a 1x1 picture) is taken off, and their
# operations read the picture from their own near-instant formats (ImageMagick .mpc, vips .v).
# Every figure is the best of REPEAT runs. Ratio = their time / ours: above 1 we are faster.
set -euo pipefail

build=${1:-build}
bench=$build/kalidrome-bench
repeat=${REPEAT:-3}
[ -x "$bench" ] || { echo "bench.sh: $bench is missing: build first" >&2; exit 1; }

# The real ImageMagick, not a wrapper of the same name earlier on the PATH.
im=$(command -v convert-im6.q16 || command -v magick || command -v convert)
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import PIL' 2>/dev/null; then python=$candidate; break; fi
done

scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm  # big outputs of the tools stay in memory
work=$(mktemp -d "$scratch/kalidrome-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

export MAGICK_THREAD_LIMIT=1 VIPS_CONCURRENCY=1

# Best wall time in ms of a command (its output thrown away); the function named by $before_each,
# when set, runs before each try, untimed.
wall() {
    local best=
    for _ in $(seq "$repeat"); do
        [ -z "${before_each:-}" ] || "$before_each"
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "nan"; return; }
        end=$(date +%s%N)
        local t=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

ours() { "$bench" time --repeat "$repeat" "$@"; }

# Pillow, timed inside Python: OP FILE.
pillow() {
    [ -n "$python" ] || { echo "nan"; return; }
    "$python" - "$repeat" "$@" <<'EOF'
import io, sys, time
from PIL import Image
repeat, op, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
src = Image.open(path); src.load()
def run():
    if op == "decode":
        # From an open file, and loaded: opened by name, an uncompressed file is only mapped,
        # never decoded, and Image.open alone reads nothing but the header.
        with open(path, "rb") as f:
            Image.open(f).load()
    elif op == "jpeg75":
        src.save(io.BytesIO(), "JPEG", quality=75)
    elif op.startswith("stretch="):
        w, h = map(int, op[8:].split("x"))
        src.resize((w, h), Image.LANCZOS)
    elif op == "median-cut":
        src.quantize(256, method=Image.Quantize.MEDIANCUT)
    elif op == "rotate90":
        src.transpose(Image.Transpose.ROTATE_270)
best = 1e300
for _ in range(repeat):
    t = time.perf_counter(); run(); best = min(best, time.perf_counter() - t)
print("%.1f" % (best * 1000))
EOF
}

minus() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan") print "nan"; else { d = a - b; if (d < 0.1) d = 0.1; printf "%.1f", d } }'; }

# One line: what, our time, the reference, its time, their time / ours.
row() {
    awk -v what="$1" -v o="$2" -v ref="$3" -v r="$4" 'BEGIN {
        if (r == "nan" || o == "nan") printf "%-26s %10s ms  %-18s %10s ms  %7s\n", what, o, ref, r, "-";
        else printf "%-26s %10.1f ms  %-18s %10.1f ms  %6.2fx\n", what, o, ref, r, r / o }'
}

echo "Making the test pictures (4000x3000, photo-like) ..."
"$bench" make "$work"
src=$work/photo-24.bmp
"$im" "$src" "$work/photo.mpc"
"$im" "$src" "$work/photo.ppm"
# Our TIFF writer uses LZW; Deflate, the other common compression, is written by ImageMagick.
"$im" "$src" -compress zip -define tiff:predictor=2 "$work/photo-24-deflate.tif"
# PNG as ImageMagick writes it by default, opaque and with alpha, and interlaced.
"$im" "$src" "$work/photo-24.png"
"$im" "$work/photo-32.bmp" -define png:color-type=6 "$work/photo-32.png"
"$im" "$src" -interlace PNG "$work/photo-24-adam7.png"
cwebp -quiet -q 75 "$work/photo-24.png" -o "$work/photo-lossy.webp"
cwebp -quiet -lossless "$work/photo-32.png" -o "$work/photo-32-lossless.webp"
heif-enc -q 75 -o "$work/photo-24.heic" "$work/photo-24.png" >/dev/null 2>&1
avifenc -s 8 "$work/photo-24.png" "$work/photo-24.avif" >/dev/null
avifenc -s 8 "$work/photo-32.png" "$work/photo-32.avif" >/dev/null
vips copy "$src" "$work/photo.v"
"$im" -size 1x1 xc:gray "$work/tiny.bmp"
"$im" "$work/tiny.bmp" "$work/tiny.mpc"
vips copy "$work/tiny.bmp" "$work/tiny.v"
im_start=$(wall "$im" "$work/tiny.mpc" null:)
im_mpc=$(minus "$(wall "$im" "$work/photo.mpc" null:)" "$im_start")
vips_start=$(wall vips avg "$work/tiny.v")
vips_v=$(minus "$(wall vips avg "$work/photo.v")" "$vips_start")
echo "start-up taken off: ImageMagick $im_start ms, vips $vips_start ms;" \
     "reading their own formats: .mpc $im_mpc ms, .v $vips_v ms"
echo
printf "%-26s %13s  %-18s %13s  %7s\n" "operation" "ours" "reference" "theirs" "ratio"

echo "-- decode (one core)"
for f in photo-24.bmp photo-32.bmp photo-8.bmp photo-24.tga photo-32.tga photo-24.pcx photo-8.pcx \
         photo-8.gif photo-24.jpg photo-24.tif photo-24-deflate.tif photo-24.png photo-32.png \
         photo-24-adam7.png photo-lossy.webp photo-32-lossless.webp; do
    o=$(ours decode "$work/$f")
    row "decode $f" "$o" "ImageMagick" "$(minus "$(wall "$im" "$work/$f" null:)" "$im_start")"
    row "decode $f" "$o" "vips" "$(minus "$(wall vips avg "$work/$f")" "$vips_start")"
    [ "${f##*.}" = jpg ] && row "decode $f" "$o" "djpeg" "$(wall djpeg -outfile /dev/null "$work/$f")"
    [ "${f##*.}" = webp ] && row "decode $f" "$o" "dwebp" "$(wall dwebp -quiet "$work/$f" -pam -o /dev/null)"
    row "decode $f" "$o" "Pillow" "$(pillow decode "$work/$f")"
done

# The same libraries on both sides: HEIC through libheif against heif-convert, each with the
# threads libheif starts itself; AVIF through libavif (dav1d) against avifdec, both on every core
# (we run libavif with one thread per core, avifdec gets -j with that number). The tools write
# Y4M, which costs them no conversion to RGB.
cores=$(nproc)
echo "-- decode AVIF and HEIC (the same decoders; AVIF on $cores cores each)"
o=$(ours decode "$work/photo-24.heic")
row "decode photo-24.heic" "$o" "heif-convert" "$(wall heif-convert "$work/photo-24.heic" "$work/heif-out.y4m")"
for f in photo-24.avif photo-32.avif; do
    o=$(ours decode "$work/$f")
    row "decode $f" "$o" "avifdec -j $cores" "$(wall avifdec -j "$cores" "$work/$f" "$work/avif-out.y4m")"
done

echo "-- JPEG encode, quality 75 (one core)"
o=$(ours jpeg75 "$src")
row "encode jpeg q75" "$o" "cjpeg" "$(wall cjpeg -quality 75 -outfile /dev/null "$work/photo.ppm")"
row "encode jpeg q75" "$o" "ImageMagick" "$(minus "$(wall "$im" "$work/photo.mpc" -quality 75 "jpg:$work/im.jpg")" "$im_mpc")"
row "encode jpeg q75" "$o" "vips" "$(minus "$(wall vips jpegsave "$work/photo.v" "$work/vips.jpg" --Q 75)" "$vips_v")"
row "encode jpeg q75" "$o" "Pillow" "$(pillow jpeg75 "$src")"

echo "-- operations on the 24-bit picture (one core)"
for size in 1000x750 8000x6000; do
    o=$(ours stretch=$size "$src")
    scale=$([ $size = 1000x750 ] && echo 0.25 || echo 2)
    row "stretch to $size" "$o" "ImageMagick" \
        "$(minus "$(wall "$im" "$work/photo.mpc" -resize "$size!" null:)" "$im_mpc")"
    row "stretch to $size" "$o" "vips" "$(minus "$(wall vips resize "$work/photo.v" "$work/r.v" $scale)" "$vips_v")"
    row "stretch to $size" "$o" "Pillow (Lanczos)" "$(pillow stretch=$size "$src")"
done
im_colours=$(minus "$(wall "$im" "$work/photo.mpc" -colors 256 null:)" "$im_mpc")
# Goal: median cut at least 5x faster than ImageMagick (ratio >= 5), with a mean error (below) no
# higher than ImageMagick's.
for method in median-cut popularity; do
    o=$(ours $method "$src")
    row "$method to 8 bits" "$o" "IM -colors 256" "$im_colours"
    [ $method = median-cut ] && row "$method to 8 bits" "$o" "Pillow" "$(pillow median-cut "$src")"
done
# Pixel moves against a plain copy of the same bytes. Goals: reverse and invert within 1.5x of
# it (ratio >= 0.67), rotate 90 within 3x (ratio >= 0.33). Rotate runs its bands of tile rows on
# every core (the other tools below on one).
copy=$(ours memcpy "$src")
for op in reverse invert rotate90; do row "$op" "$(ours $op "$src")" "memcpy" "$copy"; done
o=$(ours rotate90 "$src")
row "rotate 90" "$o" "ImageMagick" "$(minus "$(wall "$im" "$work/photo.mpc" -rotate 90 null:)" "$im_mpc")"
row "rotate 90" "$o" "vips" "$(minus "$(wall vips rot "$work/photo.v" "$work/r.v" d90)" "$vips_v")"
row "rotate 90" "$o" "Pillow" "$(pillow rotate90 "$src")"

echo "-- threaded: ours with $(nproc) threads, the others with their defaults"
for size in 1000x750 8000x6000; do
    o=$(ours --threads "$(nproc)" stretch=$size "$src")
    scale=$([ $size = 1000x750 ] && echo 0.25 || echo 2)
    row "stretch to $size" "$o" "ImageMagick" \
        "$(minus "$(wall env MAGICK_THREAD_LIMIT="$(nproc)" "$im" "$work/photo.mpc" -resize "$size!" null:)" "$im_mpc")"
    row "stretch to $size" "$o" "vips" \
        "$(minus "$(wall env VIPS_CONCURRENCY="$(nproc)" vips resize "$work/photo.v" "$work/r.v" $scale)" "$vips_v")"
done

# JPEG XL and SVG as the viewer reads them (JPEG XL on the cores its size gives work for) against
# their own tools: djxl with its default threads and no output, rsvg-convert writing its PNG to
# nowhere (its PNG writer included: it cannot draw without writing). The drawing:
# 4000 x 3000 of overlapping translucent circles over a gradient.
echo "-- JPEG XL and SVG decode: ours against their own tools"
cjxl --quiet -d 0 "$work/photo-24.png" "$work/photo-24-lossless.jxl" 2>/dev/null
cjxl --quiet -d 1 "$work/photo-24.png" "$work/photo-24-lossy.jxl" 2>/dev/null
cjxl --quiet -d 0 "$work/photo-32.png" "$work/photo-32-lossless.jxl" 2>/dev/null
for f in photo-24-lossless.jxl photo-24-lossy.jxl photo-32-lossless.jxl; do
    row "decode $f" "$(ours decode "$work/$f")" "djxl" "$(wall djxl "$work/$f")"
done
awk 'BEGIN {
    srand(7)
    print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"3000\">"
    print "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#246\"/><stop offset=\"1\" stop-color=\"#fc8\"/></linearGradient></defs>"
    print "<rect width=\"4000\" height=\"3000\" fill=\"url(#g)\"/>"
    for (i = 0; i < 3000; i++)
        printf "<circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"#%06x\" fill-opacity=\"0.4\" stroke=\"#000\"/>\n",
            rand() * 4000, rand() * 3000, 10 + rand() * 200, int(rand() * 16777215)
    print "</svg>"
}' >"$work/drawing.svg"
row "decode drawing.svg" "$(ours decode "$work/drawing.svg")" "rsvg-convert" \
    "$(wall rsvg-convert -f png "$work/drawing.svg")"

# What the viewer does on the window thread when a 4000x3000 picture is fitted to a 1280x960
# window: resample (area averaging) and make it drawable. Targets: at most 0.5x ImageMagick's
# time (ratio >= 2) and at most vips' (ratio >= 1).
o=$(ours display=1280x960 "$src")
row "display copy 1280x960" "$o" "ImageMagick" \
    "$(minus "$(wall env MAGICK_THREAD_LIMIT="$(nproc)" "$im" "$work/photo.mpc" -resize 1280x960 null:)" "$im_mpc")"
row "display copy 1280x960" "$o" "vips" \
    "$(minus "$(wall env VIPS_CONCURRENCY="$(nproc)" vips resize "$work/photo.v" "$work/r.v" 0.32)" "$vips_v")"

# "Copy to clipboard" on a 48-megapixel picture: the PNG a paste waits for. ImageMagick once with
# the same zlib level and filter (-quality 13: level 1, Average) and once with its defaults (level
# 7, adaptive filters; over half a minute, so timed once). Its PNG writer has no threads.
# Goal: threaded, ready in well under a second (the paste itself then takes its transfer time).
echo "-- the clipboard's PNG of an 8000x6000 picture"
"$bench" photo 8000x6000 "$work/photo-48mp.bmp"
"$im" "$work/photo-48mp.bmp" "$work/photo-48mp.mpc"
im_big=$(minus "$(wall "$im" "$work/photo-48mp.mpc" null:)" "$im_start")
megabytes() { awk '{ printf "%.1f MB", $1 / 1e6 }'; }
ours_png() { "$bench" time --threads "$1" --repeat "$repeat" clipboard-png "$work/photo-48mp.bmp" 2>"$work/ours-png-bytes"; }
o=$(ours_png 1)
row "png, one core" "$o" "IM level 1 Average" \
    "$(minus "$(wall "$im" "$work/photo-48mp.mpc" -quality 13 "png:$work/im-13.png")" "$im_big")"
im_default=$(minus "$(repeat=1 wall "$im" "$work/photo-48mp.mpc" "png:$work/im.png")" "$im_big")
row "png, one core" "$o" "IM default" "$im_default"
o=$(ours_png "$(nproc)")
row "png, $(nproc) threads" "$o" "IM default" "$im_default"
echo "   sizes: ours $(megabytes <"$work/ours-png-bytes"), IM level 1 Average $(stat -c %s "$work/im-13.png" | megabytes)," \
     "IM default $(stat -c %s "$work/im.png" | megabytes)"
awk -v ms="$o" 'BEGIN { printf "%-26s %10.1f ms  %s\n", "goal under 1000 ms", ms, (ms < 1000 ? "met" : "MISSED") }'
rm -f "$work"/photo-48mp.* "$work"/im-13.png "$work"/im.png "$work"/ours-png-bytes

echo
echo "-- mean error to the 24-bit source, 0..255 per channel (lower is better)"
for method in median-cut popularity fixed; do
    "$bench" quantize $method "$src" "$work/ours-$method.bmp"
    printf "%-34s %s\n" "ours $method" "$("$bench" error "$src" "$work/ours-$method.bmp")"
done
"$im" "$src" -colors 256 -type TrueColor "BMP3:$work/im-colors.bmp"
"$im" "$src" +dither -colors 256 -type TrueColor "BMP3:$work/im-nodither.bmp"
printf "%-34s %s\n" "ImageMagick -colors 256" "$("$bench" error "$src" "$work/im-colors.bmp")"
printf "%-34s %s\n" "ImageMagick +dither -colors 256" "$("$bench" error "$src" "$work/im-nodither.bmp")"

echo
echo "-- uncompressed decode speed (file bytes / our decode time)"
for f in photo-24.bmp photo-32.bmp photo-24.tga photo-32.tga; do
    o=$(ours decode "$work/$f")
    awk -v f="$f" -v b="$(stat -c %s "$work/$f")" -v ms="$o" 'BEGIN { printf "%-26s %6.2f GB/s\n", f, b / (ms / 1000) / 1e9 }'
done

echo
echo "-- peak memory of one decode (whole process) vs the decoded pixel bytes"
for f in photo-24.bmp photo-32.tga photo-24.jpg photo-24.tif photo-8.gif photo-24.pcx; do
    read -r peak pixels < <("$bench" memory "$work/$f")
    awk -v f="$f" -v p="$peak" -v x="$pixels" 'BEGIN { printf "%-26s peak %7.1f MB  pixels %7.1f MB  %5.2fx\n", f, p, x, p / x }'
done

echo
echo "-- collection transfer: 500 files of 1 MiB behind 500 shortcuts, copied into an empty folder"
echo "   (goal: ratio 0.77 or more, within 1.3x of cp)"
transfer_work=$work/transfer
mkdir -p "$transfer_work/pics" "$transfer_work/coll"
head -c $((500 << 20)) /dev/urandom | split -b 1M -a 3 -d --additional-suffix=.jpg - "$transfer_work/pics/p"
for f in "$transfer_work/pics"/*.jpg; do
    "$build/tests/transfer/make-shortcut" "$f" "$transfer_work/coll/${f##*/}.lnk"
done
# The tool puts the files into TARGET/<collection name>: out/coll, emptied before each run.
empty_out() { rm -rf "$transfer_work/out"; mkdir -p "$transfer_work/out/coll"; }
# Best time of a command that fills $transfer_work/out/coll; nan unless all 500 files arrived.
wall_into_empty() {
    local t
    t=$(before_each=empty_out wall "$@")
    [ "$(ls "$transfer_work/out/coll" | wc -l)" -eq 500 ] || t=nan
    echo "$t"
}
o=$(wall_into_empty "$build/kalidrome-transfer" copy "$transfer_work/coll" "$transfer_work/out")
row "copy 500 x 1 MiB" "$o" "cp" "$(wall_into_empty cp "$transfer_work/pics"/*.jpg "$transfer_work/out/coll")"

echo
echo "-- the Services menu: 50 collections x 200 shortcuts listed and every shortcut read"
echo "   (goal: within 150 ms at each opening)"
"$bench" menu-tree "$work/menu/RootDir"
o=$("$bench" menu --repeat "$repeat" "$work/menu/RootDir")
row "Services menu listing" "$o" "find + cat" "$(wall find "$work/menu/RootDir" -type f -exec cat {} +)"
awk -v ms="$o" 'BEGIN { printf "%-26s %10.1f ms  %s\n", "goal 150 ms", ms, (ms <= 150 ? "met" : "MISSED") }'
echo
echo "-- thumbnails: 500 photos of 4000x3000 (JPEG) into an empty cache, 256 pixels, every core"
echo "   (goal: within vipsthumbnail's time, ratio >= 1, and ahead of gdk-pixbuf-thumbnailer)"
# 500 names of one photo (hard links): every file is decoded on its own, and all tools read from
# the same page cache.
thumbs=$work/thumbs
mkdir -p "$thumbs/photos"
for i in $(seq -w 1 500); do ln "$work/photo-24.jpg" "$thumbs/photos/p$i.jpg"; done
photos=("$thumbs/photos"/*.jpg)
o=$("$bench" thumbnails --repeat "$repeat" 256 "$thumbs/photos" "$thumbs/cache")
empty_thumbs() { rm -rf "$thumbs/out"; mkdir -p "$thumbs/out"; }
# Best time of a command that fills $thumbs/out; nan unless all 500 thumbnails arrived.
wall_thumbs() {
    local t
    t=$(before_each=empty_thumbs wall "$@")
    [ "$(ls "$thumbs/out" | wc -l)" -eq 500 ] || t=nan
    echo "$t"
}
row "500 thumbnails" "$o" "vipsthumbnail" \
    "$(wall_thumbs env VIPS_CONCURRENCY="$(nproc)" vipsthumbnail -s 256 -o "$thumbs/out/%s.png" "${photos[@]}")"
row "500 thumbnails" "$o" "vipsthumbnail x$(nproc)" \
    "$(wall_thumbs sh -c 'printf "%s\0" "$@" | xargs -0 -P "$(nproc)" -n 10 vipsthumbnail -s 256 -o "$0/%s.png"' \
        "$thumbs/out" "${photos[@]}")"
# The desktop's thumbnailer, one start per file as a file manager runs it: once (over a minute).
per_file='for f; do gdk-pixbuf-thumbnailer -s 256 "$f" "$0/${f##*/}.png"; done'
row "500 thumbnails" "$o" "gdk-pixbuf per file" "$(repeat=1 wall_thumbs bash -c "$per_file" "$thumbs/out" "${photos[@]}")"
row "500 thumbnails" "$o" "gdk-pixbuf x$(nproc)" \
    "$(wall_thumbs sh -c 'script=$1; shift; printf "%s\0" "$@" | xargs -0 -P "$(nproc)" -n 10 bash -c "$script" "$0"' \
        "$thumbs/out" "$per_file" "${photos[@]}")"
rm -rf "$thumbs"

echo "-- the viewer against feh and Ristretto (tools/viewer-bench.sh)"
"$(dirname "$0")/viewer-bench.sh" "$build"
