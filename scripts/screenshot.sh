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
wait_for_new_picture "$WINDOW" >/dev/null
# Without a window manager the client area stands at the window's own place.
read -r X Y < <(client_origin "$WINDOW")

enter() { for value in "$@"; do xdotool type --delay 20 "$value"; xdotool key Return; done; }

click_control Edit1
enter 1 2 3
click_control Edit2
enter 3 4 1
click_control Button4
# The program takes the clicks and keys in turn: once the result line is drawn, all of it is.
wait_for_ink Label5
read -r width height <<<"$CLIENT_SIZE"
import -window root -crop "${width}x${height}+$X+$Y" +repage docs/screenshot.png
echo "docs/screenshot.png written"
