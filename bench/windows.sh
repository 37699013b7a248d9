#!/usr/bin/env bash
# Wine's figures for the Windows build's benchmarks: the window's long work against the same work
# done whole, with the memory it takes (work_cost_bench), and the intersection timed by hand
# against its limits (intersection_timings --ratio and --small). They run under Wine, on a private
# X server, through Qt's Windows platform plugin, as the program runs on Windows. They are Wine's
# figures, not Windows': they are printed and judged by no one, and this script's status is 0
# whatever they show. The heap's tuning pieces do nothing on Windows (lists/SystemMemoryWindows.cpp):
# the lists take their memory from Windows' own heap, here as Wine provides it.
# With --record, what it prints is kept under bench/results/windows/ (bench/record.sh).
# Usage: bash bench/windows.sh [--record] [BUILD_DIR [COUNT...]]
#        (build-windows and 1000000 10000000 unless given; the build made with the benchmarks, as
#        scripts/build-windows.sh makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
record=0
if [ "${1:-}" = --record ]; then
    record=1
    shift
fi
build=${1:-build-windows}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000000 10000000)
export WINEPREFIX=${WINEPREFIX:-$PWD/$build/wine} WINEDEBUG=-all
source tests/windows/wine-display.sh
if [ $record -eq 1 ]; then
    source bench/record.sh
    record_results windows "bash bench/windows.sh $build ${counts[*]}"
fi
start_wine_desktop
echo "Wine's figures ($(wine --version)), not Windows': printed, not judged"
# Runs a benchmark of the build under Wine, titled; its status is said, and stops nothing.
figures() {
    local title=$1 program=$2
    shift 2
    echo
    echo "== $title"
    wine "$build/bench/$program.exe" "$@" | tr -d '\r' || echo "($program ended with status $?)"
}
figures "work_cost_bench ${counts[*]}" work_cost_bench "${counts[@]}"
figures "intersection_timings --ratio: the repeated run at 10^6 against its limit" \
    intersection_timings --ratio
figures "intersection_timings --small" intersection_timings --small
stop_xvfb
wineserver -w
