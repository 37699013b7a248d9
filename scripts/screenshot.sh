#!/usr/bin/env bash
# Takes docs/screenshot.png: the window on a private Xvfb after L1 = 1, 2, 3 and L2 = 3, 4, 1
# have been typed and the intersection button pressed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xdotool imagemagick
bash scripts/build.sh

source scripts/xvfb.sh
start_xvfb 640x480x24

build/window/tamrel &
PROGRAM_PID=$!
on_exit 'kill $PROGRAM_PID 2>/dev/null || true'
wait_for_window
sleep 0.5
# Without a window manager the client area stands at the window's own place.
read -r X Y < <(client_origin "$WINDOW")

export CLICK_PAUSE=0.1
enter() { for value in "$@"; do xdotool type --delay 20 "$value"; xdotool key Return; sleep 0.1; done; }

click_control Edit1
enter 1 2 3
click_control Edit2
enter 3 4 1
click_control Button4
sleep 0.3
import -window root -crop 413x295+$X+$Y +repage docs/screenshot.png
echo "docs/screenshot.png written"
