#!/usr/bin/env bash
# Runs a window test of the Windows build under Wine on its own platform plugin, the one the
# program uses, with a private X server and a window manager for Wine's windows to live on.
# Usage: on-display.sh PROGRAM.exe [ARG...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/xvfb.sh"
# Wine's desktop process keeps the display it started with: a server still running from an
# earlier program is let end first.
wineserver -w
start_xvfb 1024x768x24
start_window_manager
QT_QPA_PLATFORM=windows bash "$here/wine-run.sh" "$@"
