#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, in three legs: the ordinary
# build (unit, window and soak tests, Valgrind memcheck, desktop and package checks; the default
# preset); a clang build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer that
# runs the tests again and fuzzes the number conversion for a bounded time (the san preset); and
# the Windows build, tested under Wine (scripts/build-windows.sh). Qt for Windows, when it is not
# in its cache yet, is built beside the first two legs, niced, while their tests leave the cores
# idle in their waits; the Windows leg starts once it is there. Ends with the time of each leg.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
lap=$started
times=()
took() {
    local now
    now=$(date +%s)
    times+=("$(printf '%-34s %4d min %02d s' "$1" $(((now - lap) / 60)) $(((now - lap) % 60)))")
    lap=$now
}
report() {
    local now
    now=$(date +%s)
    echo
    echo "Time of each leg:"
    printf '  %s\n' "${times[@]}"
    printf '  %-34s %4d min %02d s\n' "all" $(((now - started) / 60)) $(((now - started) % 60))
    if [ -n "${ratio:-}" ]; then
        echo
        echo "The intersection, run again on lists of 10^6 elements: $ratio times its limit," \
            "and build-bench/bench/intersection_bench --large gives every figure"
    fi
}
trap report EXIT
# Interrupted, the command stops the Qt build it started beside the Linux legs, which runs in a
# session of its own so that its compilers go with it.
stop_qt_build() {
    if [ -n "${qt_build:-}" ] && kill -0 "$qt_build" 2>/dev/null; then
        kill -- -"$qt_build" 2>/dev/null || kill "$qt_build" 2>/dev/null || true
    fi
}
trap 'stop_qt_build; exit 130' INT TERM

# Every package first: apt takes one installer at a time.
bash scripts/install-deps.sh
bash scripts/install-deps.sh --windows
bash scripts/install-deps.sh --bench
took "packages"

qt_log=$(mktemp)
qt_started=$(date +%s)
cached=no
if bash scripts/windows-qt.sh --cached >/dev/null 2>&1; then
    cached=yes
else
    setsid bash scripts/windows-qt.sh >/dev/null 2>"$qt_log" &
    qt_build=$!
    # Its progress, once a minute, among the Linux legs' output.
    tail -n +1 -f "$qt_log" --pid=$qt_build >&2 &
fi

# The presets leave the number of parallel jobs to the machine.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset default
took "Linux: build and tests (default)"
cmake --workflow --preset san
took "Linux: sanitizers (san)"

# How the intersection stands against its limit, so that a regression is seen: its repeated run
# on lists of a million elements, against a flat open-addressing table over two vectors (both
# measured here, in one process). Printed with the times at the end, not judged.
cmake --preset bench >/dev/null
cmake --build --preset bench --target intersection_bench >/dev/null
ratio=$(build-bench/bench/intersection_bench --ratio)
took "Intersection against its limit"

if [ $cached = yes ]; then
    times+=("$(printf '%-34s %s' "Qt for Windows" "cached")")
else
    wait $qt_build || { cat "$qt_log" >&2; exit 1; }
    qt_done=$(date +%s)
    times+=("$(printf '%-34s %4d min %02d s, %d min %02d s of it after the Linux legs' \
        "Qt for Windows, built beside them" $(((qt_done - qt_started) / 60)) \
        $(((qt_done - qt_started) % 60)) $(((qt_done - lap) / 60)) $(((qt_done - lap) % 60)))")
    lap=$qt_done
fi
rm -f "$qt_log"
bash scripts/build-windows.sh
took "Windows: build and tests (Wine)"
