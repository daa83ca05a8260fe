#!/usr/bin/env bash
# `make deb`: the Debian package built and passed by lintian, installed with apt-get, started
# from /usr/bin/kalidrome, then removed with dpkg -r leaving none of its files. It installs into
# the system, so it runs as root only, and never where a kalidrome package is already installed.
set -u
SOURCE=$1
KALIDROME=/usr/bin/kalidrome
. "$(dirname "$0")/lib.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the package test installs into the system and runs as root only"
    exit 77
fi

deb=$("$SOURCE/scripts/make-deb" "$work/deb" 4 2>"$work/make-deb.log" | tail -n 1)
[ -f "$deb" ] || { cat "$work/make-deb.log" >&2; echo "FAIL: make deb" >&2; exit 1; }
check "lintian: no error, no warning" bash -c '! grep -E "^[EW]: kalidrome" "$1" >&2' _ "$work/make-deb.log"
check "dependencies from the shared libraries" bash -c \
    'dpkg-deb -f "$1" Depends | grep -q "libwxgtk3.2-1" && dpkg-deb -f "$1" Depends | grep -q "libc6"' _ "$deb"
# Installed, started and removed one run at a time on a machine (test runs of other checkouts
# install the same package): the others wait here, then see what the last one left.
exec 9>/run/lock/kalidrome-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' kalidrome 2>/dev/null | grep -q "ok installed"; then
    echo "SKIPPED: a kalidrome package is installed on this machine; the test would remove it"
    exit 77
fi
id=org.example.kalidrome
lock=(-o DPkg::Lock::Timeout=600)
remove_package() { dpkg-query -W kalidrome >/dev/null 2>&1 && apt-get "${lock[@]}" purge -y -qq kalidrome >/dev/null 2>&1; }
trap remove_package EXIT
DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; echo "FAIL: apt-get install" >&2; exit 1; }
check "installed: kalidrome on the PATH is /usr/bin/kalidrome" test "$(command -v kalidrome)" = $KALIDROME
check "installed: man finds the pages" bash -c 'man -w kalidrome && man -w kalidrome-img && man -w kalidrome-transfer' >/dev/null
check "installed: kalidrome-img runs" bash -c '! kalidrome-img 2>&1 | grep -q "error while loading"'
decide_file_types
convert -size 16x16 xc:red "$work/red.jpg"
$KALIDROME "$work/red.jpg" 2>"$work/stderr" & pid=$!
check "installed: the window" window_title_is "red.jpg - Kalidrome"
check "installed: the viewer from libexec" test "$(readlink -f /proc/$pid/exe)" = /usr/libexec/kalidrome/kalidrome-viewer
check_installed_codec_module "$KALIDROME"
check "installed: the classes start /usr/bin/kalidrome" \
    eventually grep -qxF "Exec=$KALIDROME %f" "$XDG_DATA_HOME/applications/JPG.Vantoscope.Document.desktop"
check "installed: no second menu entry of the user's" test ! -e "$XDG_DATA_HOME/applications/$id.desktop"
check "installed: the desktop offers the package's entry for JPEG" bash -c \
    'gio mime image/jpeg | sed -n "/^Registered applications:/,/^\$/p" | grep -qx "[[:space:]]*$1.desktop"' _ $id
stop_viewer $pid
check "installed: a start prints nothing" test ! -s "$work/stderr"

dpkg-query -L kalidrome >"$work/files"
dpkg -r kalidrome >"$work/dpkg.log" 2>&1 || cat "$work/dpkg.log" >&2
check "removed" bash -c '! dpkg-query -W -f="\${Status}" kalidrome 2>/dev/null | grep -q "ok installed"'
left=$(while read -r f; do [ -e "$f" ] && [ ! -d "$f" ] && echo "$f"; done <"$work/files")
check "removed: none of its files left${left:+ ($left)}" test -z "$left"
check "removed: none of its own folders left" test ! -e /usr/libexec/kalidrome -a ! -e /usr/share/doc/kalidrome
check "removed: the desktop no longer offers it" bash -c '! grep -q "$1" /usr/share/applications/mimeinfo.cache' _ $id
finish
