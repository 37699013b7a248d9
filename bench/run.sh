#!/usr/bin/env bash
# Builds the benchmarks and runs one of them on a private Xvfb, where the numbers to paste are
# offered on the clipboard by another program (xclip), as a user's copy is. What it prints is
# kept under bench/results/BENCHMARK/ (bench/record.sh); its status is the benchmark's.
# Usage: bash bench/run.sh BENCHMARK [ARG...]   (BENCHMARK: a program of build-bench/bench/)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/session.sh
program=$1
shift
name=${program%_bench}
record_results "${name//_/-}" "build-bench/bench/$program $*"
"build-bench/bench/$program" "$@"
