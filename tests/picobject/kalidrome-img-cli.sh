#!/usr/bin/env bash
# kalidrome-img exit codes and output: 0 done, 1 unreadable input or unwritable output, 2 usage.
# Usage: kalidrome-img-cli.sh TOOL FIXTURES
set -uo pipefail
tool=$1
fixtures=$2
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
