#!/usr/bin/env bash
# Builds Tamrel for 64-bit Windows on Debian 12 and checks it under Wine: installs what is missing
# (mingw-w64, Wine, NSIS, the source of Qt and of GoogleTest), builds a static Qt once into a cache
# outside the tree (scripts/windows-qt.sh), then tamrel.exe and its tests into build-windows/, runs
# the tests under Wine, makes the zip and the installer, installs and uninstalls it silently, and
# works the program as a user would on a private X server. Prints how long it all took.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
bash scripts/install-deps.sh --windows
TAMREL_WINDOWS_QT=$(bash scripts/windows-qt.sh | tail -n1)
export TAMREL_WINDOWS_QT
build=build-windows

# The windows preset: the toolchain of that Qt, mingw-w64 behind it, and Wine to run the tests.
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"

# One Wine prefix for the build tree. Its server ends a few seconds after its last program, and
# with it Wine's desktop process, which holds on to the display it was started with: each step
# that needs a display of its own waits for it to end first.
export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
fi
# Windows 10, which Qt 6 and the installer ask for; Debian's Wine says Windows 7 by default.
wine winecfg -v win10 >/dev/null 2>&1
wineserver -w

# One at a time (the preset says so), whatever CTEST_PARALLEL_LEVEL says: the window tests share
# the prefix's clipboard, and side by side they take each other's text; and a test on a display
# of its own needs a Wine server that no other test has started on none.
ctest --preset windows -j1
wineserver -w
(cd "$build" && cpack -G ZIP >/dev/null)
cmake --build "$build" --target installer
ls -l "$build"/tamrel-*-windows-x64.*
bash tests/windows/installer.sh "$build"/tamrel-*-windows-x64.exe "$build"/window/tamrel.exe
echo "The Windows leg took $(($(date +%s) - started)) s"
