#!/usr/bin/env bash
# Runs the responsiveness benchmark on a private Xvfb, where the numbers to paste are offered on
# the clipboard by another program (xclip), as a user's copy is, and a minimal Qt program's read
# of them is the measure of the transfer. Prints its table and goals; ends with status 1 when a
# goal is not met.
# Usage: bash bench/responsiveness.sh [count...]   (10^5, 10^6 and 10^7 by default)
exec bash "$(dirname "$0")/run.sh" responsiveness_bench "$@"
