#!/usr/bin/env bash
# Checks that the Windows release is reproducible: builds tamrel.exe, the zip and the installer
# twice from the commit checked out, in two folders of different names, against the same Qt for
# Windows, and compares them byte for byte; also looks for the build machine's folders among the
# program's bytes. Takes two builds of the program (not of Qt, which comes from the cache).
# Usage: bash scripts/reproducible-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --windows
TAMREL_WINDOWS_QT=${TAMREL_WINDOWS_QT:-$(bash scripts/windows-qt.sh | tail -n1)}
export TAMREL_WINDOWS_QT
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
commit=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

built=()
for folder in "$work/first" "$work/a second folder"; do
    git clone -q "$PWD" "$folder"
    git -C "$folder" checkout -q "$commit"
    (cd "$folder" && cmake --preset windows >/dev/null &&
        cmake --build build-windows --target package_files zip installer >/dev/null)
    built+=("$folder/build-windows")
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${built[0]}/CMakeCache.txt")
status=0
for file in package/tamrel.exe "tamrel-$version-windows-x64.zip" "tamrel-$version-windows-x64.exe"; do
    if cmp -s "${built[0]}/$file" "${built[1]}/$file"; then
        echo "same bytes: $file ($(stat -c %s "${built[0]}/$file") bytes)"
    else
        echo "DIFFERENT: $file ($(cmp "${built[0]}/$file" "${built[1]}/$file" | head -n1))"
        status=1
    fi
done
strings -a "${built[0]}/package/tamrel.exe" >"$work/strings.txt"
for path in "$HOME/" "$TAMREL_WINDOWS_QT" "$work" "$PWD" build-windows; do
    if grep -qF -- "$path" "$work/strings.txt"; then
        echo "the program holds the build machine's path $path"
        status=1
    fi
done
[ $status -eq 0 ] && echo "The Windows release of $commit is reproducible, and names no folder of the machine it was built on."
exit $status
