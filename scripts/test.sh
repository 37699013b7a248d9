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
# Interrupted, or a leg failed, the command stops the Qt build it started beside the Linux legs,
# which runs in a session of its own so that its compilers go with it; the next run resumes it.
stop_qt_build() {
    if [ -n "${qt_build:-}" ] && kill -0 "$qt_build" 2>/dev/null; then
        kill -- -"$qt_build" 2>/dev/null || kill "$qt_build" 2>/dev/null || true
        for _ in $(seq 100); do
            kill -0 "$qt_build" 2>/dev/null || break
            sleep 0.1
        done
        local steps
        steps=$(grep -o '[0-9]* steps of [0-9]*' "$qt_log" 2>/dev/null | tail -n1 || true)
        echo "The build of Qt for Windows was stopped${steps:+ after $steps}; the next run of" \
            "this command resumes it where it stopped." >&2
    fi
}
trap 'stop_qt_build; exit 130' INT TERM
# Whatever ends the command early (a step of its own failing too), the Qt build goes with it.
trap 'status=$?; [ $status -eq 0 ] || stop_qt_build; report; exit $status' EXIT

# Names the tests of a leg that failed, each with the command that runs it alone, and the seed
# that repeats it for a test that prints one ("(NAME=VALUE repeats this run)").
name_failures() {
    local build=$1 since=$2 failed log line name seed
    failed=$build/Testing/Temporary/LastTestsFailed.log
    log=$build/Testing/Temporary/LastTest.log
    if [ ! -f "$failed" ] || [ "$(stat -c %Y "$failed")" -lt "$since" ]; then
        echo "No test of this leg failed: it failed in its build or in a check after its tests" \
            "(see above)." >&2
        return
    fi
    echo "Failed, and how to run each again alone:" >&2
    while IFS= read -r line; do
        name=${line#*:}
        seed=$(awk -v name="$name" '
            $0 ~ "^[0-9]+/[0-9]+ Testing: " name "$" { inside = 1 }
            inside && /^<end of output>/ { exit }
            inside { print }' "$log" 2>/dev/null |
            grep -o '([A-Z_]*=[0-9]* repeats this run)' | head -n1 |
            sed 's/^(\([^ ]*\) .*/\1 /' || true)
        echo "  $name:  ${seed}ctest --test-dir $build -R '^$name\$' --output-on-failure" >&2
    done <"$failed"
}

# Runs a leg; when it fails, says which tests failed and how to run them again, stops the Qt
# build, and ends the command with the leg's status. Usage: leg NAME BUILD_DIR COMMAND...
leg() {
    local name=$1 build=$2 status=0 since
    shift 2
    since=$(date +%s)
    "$@" || status=$?
    if [ $status -ne 0 ]; then
        echo >&2
        echo "$name: failed (status $status)." >&2
        name_failures "$build" "$since"
        stop_qt_build
        exit $status
    fi
    took "$name"
}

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
leg "Linux: build and tests (default)" build cmake --workflow --preset default
leg "Linux: sanitizers (san)" build-san cmake --workflow --preset san

# How the intersection stands against its limit, so that a regression is seen: its repeated run
# on lists of a million elements, against a flat open-addressing table over two vectors (both
# measured here, in one process). Printed with the times at the end, not judged.
measure_ratio() {
    cmake --preset bench >/dev/null &&
        cmake --build --preset bench --target intersection_bench >/dev/null &&
        build-bench/bench/intersection_bench --ratio >build-bench/ratio.txt
}
leg "Intersection against its limit" build-bench measure_ratio
ratio=$(cat build-bench/ratio.txt)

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
leg "Windows: build and tests (Wine)" build-windows bash scripts/build-windows.sh
