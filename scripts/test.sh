#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: first the ordinary build
# (unit, window and soak tests, Valgrind memcheck, desktop and package checks), then a clang build
# with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer that runs the tests again
# and fuzzes the number conversion for a bounded time; then the Windows build, tested under Wine
# (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

ctest --test-dir build --output-on-failure --timeout 600 -j"$jobs"

CC=clang-14 CXX=clang++-14 cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAMREL_WERROR=ON -DTAMREL_SANITIZE=ON -DTAMREL_BUILD_BENCH=OFF
cmake --build build-san -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-san --output-on-failure --timeout 600 -j"$jobs"

# The same program for Windows, built with mingw-w64 and tested under Wine.
bash scripts/build-windows.sh
