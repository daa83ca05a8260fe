#!/usr/bin/env bash
# `make install`: the files it puts where (DESTDIR, the GNU folder names), each valid by the
# desktop's own checkers; then the program installed under a prefix the desktop reads: it starts
# from bin/, runs the viewer from libexec/, and leaves the menu to its installed entry, while a
# start from the build folder still registers itself.
set -u
KALIDROME=$1
BUILD=$2
. "$(dirname "$0")/lib.sh"
decide_file_types
id=org.example.kalidrome
icon_sizes="16 22 24 32 48 64 128 256"

stage=$work/stage
DESTDIR=$stage cmake --install "$BUILD" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }
{
    echo usr/bin/kalidrome
    echo usr/bin/kalidrome-img
    echo usr/bin/kalidrome-transfer
    echo usr/libexec/kalidrome/kalidrome-viewer
    echo usr/libexec/kalidrome/kalidrome-codecs.so
    echo usr/share/applications/$id.desktop
    echo usr/share/metainfo/$id.metainfo.xml
    for s in $icon_sizes; do echo usr/share/icons/hicolor/${s}x$s/apps/$id.png; done
    echo usr/share/icons/hicolor/scalable/apps/$id.svg
    for m in kalidrome kalidrome-img kalidrome-transfer; do echo usr/share/man/man1/$m.1; done
} | sort >"$work/expected"
(cd "$stage" && find . -type f -printf '%P\n' | sort) >"$work/installed"
check "installed: exactly the programs, the desktop files, the icons and the man pages" \
    diff "$work/expected" "$work/installed"
check "programs executable" test -x "$stage/usr/bin/kalidrome" -a -x "$stage/usr/libexec/kalidrome/kalidrome-viewer"
check "desktop entry valid" desktop-file-validate "$stage/usr/share/applications/$id.desktop"
check "desktop entry starts the launcher on the PATH with the file" \
    grep -qxF "Exec=kalidrome %f" "$stage/usr/share/applications/$id.desktop"
check "desktop entry names the icon of the same id" grep -qxF "Icon=$id" "$stage/usr/share/applications/$id.desktop"
check "metainfo valid" appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml"
# The MIME types the metainfo provides are those the entry lists, which are the registered ones.
entry_mimes=$(sed -n 's/^MimeType=//p' "$stage/usr/share/applications/$id.desktop" | tr ';' '\n' | sed '/^$/d')
meta_mimes=$(sed -n 's#.*<mediatype>\(.*\)</mediatype>.*#\1#p' "$stage/usr/share/metainfo/$id.metainfo.xml")
check "metainfo provides the entry's MIME types" test -n "$meta_mimes" -a "$entry_mimes" = "$meta_mimes"
check "metainfo launches the entry" grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$stage/usr/share/metainfo/$id.metainfo.xml"
for s in $icon_sizes; do
    check "icon ${s}px" test "$(identify -format '%wx%h' "$stage/usr/share/icons/hicolor/${s}x$s/apps/$id.png")" = "${s}x$s"
done
check "scalable icon renders as the 48-pixel one" bash -c '
    rsvg-convert -w 48 -h 48 "$1" -o "$3" &&
    test "$(compare -metric AE -fuzz 25% "$2" "$3" null: 2>&1)" -lt 120' _ \
    "$stage/usr/share/icons/hicolor/scalable/apps/$id.svg" "$stage/usr/share/icons/hicolor/48x48/apps/$id.png" "$work/svg48.png"
for m in kalidrome kalidrome-img kalidrome-transfer; do
    check "man page $m renders without warnings" bash -c '
        test -z "$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)" &&
        MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q "^NAME"' _ "$stage/usr/share/man/man1/$m.1"
done

# Installed under a prefix the desktop reads, as a distribution installs into /usr.
prefix=$work/prefix
cmake --install "$BUILD" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
export XDG_DATA_DIRS=$prefix/share:$XDG_DATA_DIRS PATH=$prefix/bin:$PATH
update-desktop-database -q "$prefix/share/applications"
apps=$XDG_DATA_HOME/applications
own_entry=$apps/$id.desktop
menu_entries() {  # the visible entries named Kalidrome, by id: the user's folder hides the system's
    local folder f seen=" "
    for folder in "$apps" "${prefix}/share/applications"; do
        for f in "$folder"/*.desktop; do
            [ -e "$f" ] || continue
            case $seen in *" ${f##*/} "*) continue ;; esac
            seen="$seen${f##*/} "
            grep -qxF "Name=Kalidrome" "$f" && ! grep -qxF "NoDisplay=true" "$f" && echo "$f"
        done
    done
}
convert -size 16x16 xc:red "$work/red.jpg"
convert -size 16x16 xc:blue "$work/blue.jpg"

# From the build folder: its own entry in the user's folder, as always.
"$KALIDROME" "$work/red.jpg" & pid=$!
check "from the build folder: the window" window_title_is "red.jpg - Kalidrome"
check "from the build folder: its own entry" eventually grep -qxF "Exec=$(readlink -f "$KALIDROME") %f" "$own_entry"
stop_viewer $pid

kalidrome "$work/red.jpg" 2>"$work/stderr" & pid=$!
check "installed: the window" window_title_is "red.jpg - Kalidrome"
check "installed: the launcher became the installed viewer" \
    test "$(readlink -f /proc/$pid/exe)" = "$(readlink -f "$prefix/libexec/kalidrome/kalidrome-viewer")"
check "installed: the classes start the installed launcher" \
    eventually grep -qxF "Exec=$prefix/bin/kalidrome %f" "$apps/JPG.Vantoscope.Document.desktop"
check "installed: the build folder's entry is gone" eventually test ! -e "$own_entry"
check "installed: the menu lists the installed entry, once" test "$(menu_entries)" = "$prefix/share/applications/$id.desktop"
check "installed: the desktop offers the installed entry for JPEG" bash -c \
    'gio mime image/jpeg | sed -n "/^Registered applications:/,/^\$/p" | grep -qx "[[:space:]]*$1.desktop"' _ $id
check "installed: hand-off through the installed launcher" env -u DISPLAY timeout 5 kalidrome "$work/blue.jpg"
check "installed: the window shows it" window_title_is "blue.jpg - Kalidrome"
check_installed_codec_module kalidrome
check "installed: the settings under the launcher's name" grep -q "^ClassName=kalidrome-" "$ini"
stop_viewer $pid
check "installed: a start prints nothing" test ! -s "$work/stderr"
finish
