#!/usr/bin/env bash
# Compares the start-up of tamrel with that of a minimal Qt window on a private Xvfb: the median
# time from process start until the window is mapped, and the median peak resident memory once
# it is shown. Runs the two in alternation so that a busy machine weighs on both alike. What it
# prints is kept under bench/results/startup/ (bench/record.sh).
# Usage: bash bench/startup.sh [rounds]   (after cmake --workflow --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
build=build-bench
watch=$build/bench/start_watch

source scripts/xvfb.sh
source bench/record.sh
start_xvfb
record_results startup "bash bench/startup.sh $*"
unset QT_QPA_PLATFORM
times=$(mktemp -d)
on_exit 'rm -rf "$times"'

"$watch" $build/window/tamrel >/dev/null # warm the file cache for both
"$watch" $build/bench/minimal_window >/dev/null
for _ in $(seq "$rounds"); do
    "$watch" $build/window/tamrel >>"$times/tamrel"
    "$watch" $build/bench/minimal_window >>"$times/minimal"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
t_time=$(cut -d' ' -f1 "$times/tamrel" | median)
m_time=$(cut -d' ' -f1 "$times/minimal" | median)
t_mem=$(cut -d' ' -f2 "$times/tamrel" | median)
m_mem=$(cut -d' ' -f2 "$times/minimal" | median)

printf '%-16s %12s %14s\n' program "median ms" "median peak kB"
printf '%-16s %12s %14s\n' tamrel "$t_time" "$t_mem" minimal_window "$m_time" "$m_mem"
awk -v a="$t_time" -v b="$m_time" -v c="$t_mem" -v d="$m_mem" -v r="$rounds" 'BEGIN {
    printf "time ratio %.3f (goal <= 1.15), memory ratio %.3f (goal <= 1.10), %d rounds\n", a/b, c/d, r }'
