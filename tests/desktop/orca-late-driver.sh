#!/usr/bin/env bash
# Works the window that was open before Orca started (run by orca-result.sh with LATE set): Orca
# must hear it as it hears a window opened after it, the focus moved by Tab spoken.
set -uo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"

source "$(dirname "$0")/orca-heard.sh"
on_exit 'echo "--- what Orca said"; cat "$SPEECH_LOG"'
wait_for_window || exit 1
xdotool windowactivate --sync "$WINDOW"
# Exit has the focus at the start; Tab moves it to the intersection button.
xdotool key Tab
heard "Пересечение push button"
