#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: first the ordinary build
# (unit, window and soak tests, Valgrind memcheck, desktop and package checks; the default
# preset), then a clang build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# that runs the tests again and fuzzes the number conversion for a bounded time (the san preset);
# then the Windows build, tested under Wine (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The presets leave the number of parallel jobs to the machine.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset default
cmake --workflow --preset san
bash scripts/build-windows.sh
