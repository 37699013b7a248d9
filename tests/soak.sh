#!/usr/bin/env bash
# Runs the two soak tests over and over with random seeds for a while: the soak of typing,
# Enter, Tab and clicks (SoakTest), and the soak of long work and all that may come while it runs
# (WorkSoakTest), with pastes of up to 300,000 numbers. Prints each run's seed and what it went
# through; stops at the first failure, whose seed repeats it.
# Usage: tests/soak.sh [MINUTES] [BUILD_DIR]   (defaults: 20 minutes, build/)
set -euo pipefail
minutes=${1:-20}
build=${2:-$(dirname "$0")/../build}
export QT_QPA_PLATFORM=offscreen
end=$(($(date +%s) + minutes * 60))
runs=0
steps=0
events=0
while [ "$(date +%s)" -lt "$end" ]; do
    seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
    if ! out=$(TAMREL_SOAK_SEED=$seed TAMREL_SOAK_STEPS=600 TAMREL_SOAK_ELEMENTS=300000 \
        "$build/tests/WorkSoakTest" -maxwarnings 0 2>&1); then
        echo "$out" | grep -E "FAIL|Loc" >&2
        echo "WorkSoakTest failed: TAMREL_SOAK_SEED=$seed TAMREL_SOAK_STEPS=600 TAMREL_SOAK_ELEMENTS=300000" >&2
        exit 1
    fi
    echo "$out" | grep -o 'work soak: [0-9]* steps.*' | sed "s/^/seed $seed: /" || true
    steps=$((steps + 600))
    if ! out=$(TAMREL_SOAK_SEED=$seed TAMREL_SOAK_EVENTS=20000 "$build/tests/SoakTest" -maxwarnings 0 2>&1); then
        echo "$out" | grep -E "FAIL|Loc" >&2
        echo "SoakTest failed: TAMREL_SOAK_SEED=$seed" >&2
        exit 1
    fi
    echo "$out" | grep -o 'soak: 20000 events.*' | sed "s/^/seed $seed: /" || true
    events=$((events + 20000))
    runs=$((runs + 1))
done
echo "$runs runs of each soak in $minutes min: $steps steps of long work, $events events; nothing found"
