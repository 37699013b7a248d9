#!/usr/bin/env bash
# Runs the work-cost benchmark on a private Xvfb, where the numbers to paste are offered on the
# clipboard by another program (xclip), as a user's copy is. Prints its tables and goals; ends with
# status 1 when a goal is not met.
# Usage: bash bench/work-cost.sh [count...]   (10^6 and 10^7 by default)
exec bash "$(dirname "$0")/run.sh" work_cost_bench "$@"
