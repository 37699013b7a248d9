#!/usr/bin/env bash
# The source archive that comes with the Windows release builds Tamrel: unpacked in an empty
# folder, its quick preset builds the list model and passes the model's tests. (Building Qt for
# Windows from it is what scripts/build-windows.sh does, and takes the better part of an hour.)
# Usage: source-archive.sh tamrel-VERSION-source.zip
set -euo pipefail
archive=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unzip -q "$archive"
source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'tamrel-*' | head -n1)
[ -n "$source" ] && [ -f "$source/CMakeLists.txt" ] || { echo "source-archive: no tree in $archive" >&2; exit 1; }
for needed in scripts/windows-qt.sh scripts/build-windows.sh data/windows/LICENSE.txt.in; do
    [ -f "$source/$needed" ] || { echo "source-archive: $needed is missing" >&2; exit 1; }
done
cd "$source"
cmake --preset quick >/dev/null
cmake --build --preset quick --target lists_tests >/dev/null
build-quick/tests/lists_tests --gtest_brief=1
echo "source-archive: $(basename "$archive") builds the list model and passes its tests"
