#!/usr/bin/env bash
# Runs the Windows build's checks under Wine, once it is built (scripts/build-windows.sh): its
# tests (ctest), the installer as its users and administrators meet it (installer.sh, which works
# the installed program as a user would too; elevation.sh, as a user without administrator
# rights), and the source archive on its own; then prints Wine's figures for the benchmarks
# (bench/windows.sh), which judge nothing.
# Usage: run-tests.sh [BUILD_DIR]   (build-windows unless given)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# One Wine prefix for the build tree. Its server ends a few seconds after its last program, and
# with it Wine's desktop process, which holds on to the display it was started with: each step
# that needs a display of its own waits for it to end first.
export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all
# Made, and set to Windows 10, which Qt 6 and the installer ask for (Debian's Wine says Windows 7
# by default). Wine's own messages are kept aside and shown only when a step fails. This step
# once failed in a CI run, with nothing said, and did not fail again in many tries: a prefix that
# fails is removed and made once more, after its failure is printed, so that the checks run on a
# whole one.
ready_prefix() {
    local log status=0
    log=$(mktemp)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >"$log" 2>&1 || status=$?
    fi
    [ $status -ne 0 ] || wine winecfg -v win10 >>"$log" 2>&1 || status=$?
    [ $status -ne 0 ] || wineserver -w >>"$log" 2>&1 || status=$?
    if [ $status -ne 0 ]; then
        echo "Wine's prefix $WINEPREFIX could not be readied (status $status). Wine said:" >&2
        cat "$log" >&2
    fi
    rm -f "$log"
    return $status
}
if ! ready_prefix; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    echo "Readying a new prefix once more." >&2
    ready_prefix
fi

# One at a time (the preset says so), whatever CTEST_PARALLEL_LEVEL says: the window tests share
# the prefix's clipboard, and side by side they take each other's text; and a test on a display
# of its own needs a Wine server that no other test has started on none.
ctest --test-dir "$build" -j1 --output-on-failure --timeout 600
wineserver -w
bash tests/windows/installer.sh "$build/tamrel-$version-windows-x64.exe" "$build/package/tamrel.exe" \
    "$build/tests/window_text.exe"
bash tests/windows/elevation.sh "$build/standard-user-setup.exe" "$build/tests/window_text.exe"
if [ -f "$build/tamrel-$version-source.zip" ]; then
    bash tests/windows/source-archive.sh "$build/tamrel-$version-source.zip"
fi
# Last, so that its minutes come after every check: printed for the record, never judged, and a
# benchmark that cannot run fails no check either.
bash bench/windows.sh "$build" || echo "Wine's figures could not all be taken (status $?)"
