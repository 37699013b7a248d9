#!/usr/bin/env bash
# Runs a window test of the Windows build under Wine on its own platform plugin, the one the
# program uses, with a private X server and a window manager for Wine's windows to live on.
# Usage: on-display.sh PROGRAM.exe [ARG...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-display.sh"
start_wine_desktop
QT_QPA_PLATFORM=windows bash "$here/wine-run.sh" "$@"
