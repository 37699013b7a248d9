#!/usr/bin/env bash
# Runs a command on a private Xvfb with a window manager, as a program runs on an X11 desktop:
# windows are activated and decorated.
# Usage: x-session.sh COMMAND [ARG...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb 1024x768x24
start_window_manager
export QT_QPA_PLATFORM=xcb
"$@"
