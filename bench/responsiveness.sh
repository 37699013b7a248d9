#!/usr/bin/env bash
# Runs the responsiveness benchmark on a private Xvfb, where the numbers to paste are offered on
# the clipboard by another program (xclip), as a user's copy is, and a minimal Qt program's read
# of them is the measure of the transfer. Prints its table and goals; ends with status 1 when a
# goal is not met.
# Usage: bash bench/responsiveness.sh [count...]   (10^5, 10^6 and 10^7 by default)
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
build-bench/bench/responsiveness_bench "$@"
