#!/usr/bin/env bash
# Configures and builds Tamrel and its tests into build/ with warnings as errors (the default
# preset).
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset default >/dev/null
cmake --build --preset default
