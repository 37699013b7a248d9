#!/usr/bin/env bash
# Installs what running the program needs, builds the program alone (no tests, no benchmarks),
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --run
cmake --preset run >/dev/null
cmake --build --preset run
exec build-run/window/tamrel
