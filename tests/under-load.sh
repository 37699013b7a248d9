#!/usr/bin/env bash
# Runs tests again and again with the machine kept busy beside them, as a shared machine is: a
# busy loop per core (two unless given), at the tests' own priority, for the whole run. Prints
# each run's outcome and, at the end, how many runs passed; stops at nothing, so that every
# failure of the series is seen. The status is 0 only when every run passed.
#
#   tests/under-load.sh [-n RUNS] [-l LOOPS] desktop [BUILD_DIR]   the desktop tests (ctest -L desktop)
#   tests/under-load.sh [-n RUNS] [-l LOOPS] windows               the Windows tests under Wine:
#                                        build-windows's ctest, the installer and the user's run
#   tests/under-load.sh [-n RUNS] [-l LOOPS] -- COMMAND...         any command
#
# Defaults: 10 runs for desktop, 5 for windows, 2 loops. Each run's output goes to
# under-load/RUN.log beside the build (or the current folder for a command).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=
loops=2
while [ $# -gt 0 ]; do
    case $1 in
    -n) runs=$2; shift 2 ;;
    -l) loops=$2; shift 2 ;;
    *) break ;;
    esac
done
what=${1:?usage: under-load.sh [-n RUNS] [-l LOOPS] desktop|windows|-- COMMAND...}
shift
case $what in
desktop)
    build=${1:-$root/build}
    runs=${runs:-10}
    logs=$build/under-load
    command=(ctest --test-dir "$build" -L desktop --output-on-failure)
    ;;
windows)
    build=$root/build-windows
    runs=${runs:-5}
    logs=$build/under-load
    command=(bash "$root/tests/windows/run-tests.sh")
    ;;
--)
    runs=${runs:-10}
    logs=$PWD/under-load
    command=("$@")
    ;;
*)
    echo "under-load.sh: what to run: desktop, windows, or -- COMMAND" >&2
    exit 2
    ;;
esac
mkdir -p "$logs"

burners=()
stop_burners() {
    for pid in "${burners[@]}"; do kill "$pid" 2>/dev/null; done
    wait "${burners[@]}" 2>/dev/null
}
trap stop_burners EXIT
for _ in $(seq "$loops"); do
    nice -n 0 bash -c 'while :; do :; done' &
    burners+=($!)
done

passed=0
for run in $(seq "$runs"); do
    started=$(date +%s)
    if "${command[@]}" >"$logs/$run.log" 2>&1; then
        outcome=passed
        passed=$((passed + 1))
    else
        outcome="FAILED (see $logs/$run.log)"
    fi
    load=$(cut -d' ' -f1 /proc/loadavg)
    echo "run $run of $runs: $outcome in $(($(date +%s) - started)) s, load average $load"
    if [ "$outcome" != passed ]; then
        grep -E '^ *[0-9]+ - |FAIL|not spoken|timed out|waited' "$logs/$run.log" | head -n 20 | sed 's/^/    /'
    fi
done
echo "$passed of $runs runs passed with $loops busy loops beside them"
[ "$passed" -eq "$runs" ]
