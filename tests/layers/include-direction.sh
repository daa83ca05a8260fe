#!/usr/bin/env bash
# The include-direction check passes on the tree and fails, naming the place, on includes planted
# against the layer order in a scratch copy.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-include-direction"
tree="$here/../../src"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

"$check" "$tree" || fail "the tree itself breaks the layer order"

# plant FILE LINE EXPECTED: a copy of the tree with LINE added to FILE must fail with EXPECTED.
plant() {
    rm -rf "$scratch/src"
    cp -r "$tree" "$scratch/src"
    echo "$2" >>"$scratch/src/$1"
    local out
    if out=$("$check" "$scratch/src"); then fail "$1 with '$2' passed"; fi
    grep -qF "$3" <<<"$out" || fail "$1 with '$2': expected '$3', got: $out"
}
plant view/ViewGeometry.cpp '#include "frame/MainFrame.h"' "view/ViewGeometry.cpp:"
plant document/OpenPath.cpp '#include "app/VantoscopeApp.h"' "document includes app"
plant collections/CollectionStore.h '#include "desktop/DocumentTypes.h"' "collections includes desktop, which is not below it"
plant platform/XdgPaths.cpp '  #  include "resources/Strings.h"' "platform includes resources"
plant thumbnails/ThumbnailCache.cpp '#include "collections/CollectionStore.h"' "thumbnails includes collections, which is not below it"
plant picobject/Image.h '#include "gadgets/Thing.h"' "includes gadgets, which is not in the layer order"

# Downward and own-folder includes are fine.
rm -rf "$scratch/src"
cp -r "$tree" "$scratch/src"
echo '#include "platform/XdgPaths.h"' >>"$scratch/src/app/main.cpp"
echo '#include "view/ViewGeometry.h"' >>"$scratch/src/view/ImageView.cpp"
"$check" "$scratch/src" || fail "downward includes were refused"
echo "include direction holds; planted upward includes are caught"
