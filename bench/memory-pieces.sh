#!/usr/bin/env bash
# Measures what each piece of the memory layer buys: the benchmarks that its pieces are meant to
# speed up or keep small are run with every piece, with each piece left out in turn
# (TAMREL_MEMORY_OFF), and with all of them left out, round after round so that a busy spell of the
# machine falls on every variant alike. Prints, for each variant, the median and the range over
# the rounds of every figure, next to the figures with every piece in; kept under
# bench/results/memory-pieces/.
# Usage: bash bench/memory-pieces.sh [rounds] [pieces...]   (3 rounds, every piece by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/session.sh
rounds=${1:-3}
shift || true
pieces=("$@")
if [ ${#pieces[@]} -eq 0 ]; then
    pieces=(prepare-heap heap-pages merge trim line-pages space-pages)
fi
all=$(IFS=,; echo "${pieces[*]}")
variants=(none "${pieces[@]}")
[ ${#pieces[@]} -eq 1 ] || variants+=("$all")
raw=$(mktemp -d)
on_exit "rm -rf '$raw'"
record_results memory-pieces "bench/memory-pieces.sh $rounds ${pieces[*]}"
for round in $(seq "$rounds"); do
    for variant in "${variants[@]}"; do
        off=$variant
        [ "$off" != none ] || off=
        out=$raw/$round-${variant//,/+}
        echo "round $round of $rounds: off ${variant}" >&2
        # A goal not met is a figure like any other here.
        TAMREL_MEMORY_OFF=$off build-bench/bench/work_cost_bench 1000000 10000000 >"$out.cost" 2>&1 ||
            true
        TAMREL_MEMORY_OFF=$off build-bench/bench/responsiveness_bench 10000000 >"$out.gaps" 2>&1 ||
            true
        TAMREL_MEMORY_OFF=$off build-bench/bench/intersection_bench --ratio >"$out.ratio" 2>&1 ||
            true
    done
done
python3 bench/memory-pieces.py "$raw" "${variants[@]}"
