#!/usr/bin/env bash
# Runs the work-cost benchmark on a private Xvfb, where the numbers to paste are offered on the
# clipboard by another program (xclip), as a user's copy is. Prints its tables and goals; ends with
# status 1 when a goal is not met.
# Usage: bash bench/work-cost.sh [count...]   (10^6 and 10^7 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --bench
cmake --workflow --preset bench >/dev/null
source scripts/xvfb.sh
start_xvfb 1024x768x24
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    on_exit "rm -rf '$XDG_RUNTIME_DIR'"
fi
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR
build-bench/bench/work_cost_bench "$@"
