#!/usr/bin/env bash
# Builds Tamrel for 64-bit Windows on Debian 12 and checks it under Wine: installs what is missing
# (mingw-w64, Wine, NSIS, the source of Qt and of GoogleTest), builds a static Qt once into a cache
# outside the tree (scripts/windows-qt.sh), then tamrel.exe, its tests, the zip, the installer and
# the source archive into build-windows/, and runs tests/windows/run-tests.sh: the tests under
# Wine, the installer installed and uninstalled in every way, and the program worked as a user
# would on a private X server. Prints how long it all took.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
bash scripts/install-deps.sh --windows
# The static Qt of scripts/windows-qt.sh, or one of the caller's own (TAMREL_WINDOWS_QT), such as
# a changed Qt to relink Tamrel with.
TAMREL_WINDOWS_QT=${TAMREL_WINDOWS_QT:-$(bash scripts/windows-qt.sh | tail -n1)}
export TAMREL_WINDOWS_QT
build=build-windows

# Dated as the commit, what the build embeds (Qt's resource compiler reads this) and the files of
# the release: two builds of one commit give the same bytes.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

# The windows preset: the toolchain of that Qt, mingw-w64 behind it, and Wine to run the tests.
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"
cmake --build "$build" --target zip installer
# The source the release's licence offers: the project at this commit, which holds the scripts
# that build Qt for Windows and link Tamrel against it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if git rev-parse --git-dir >/dev/null 2>&1; then
    git archive --format=zip --prefix="tamrel-$version/" -o "$build/tamrel-$version-source.zip" HEAD
else
    echo "Not a git checkout: no source archive is made; the release must not ship without one." >&2
fi
ls -l "$build"/tamrel-"$version"-*
bash tests/windows/run-tests.sh "$build"
echo "The Windows leg took $(($(date +%s) - started)) s"
