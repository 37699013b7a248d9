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
program=$!
trap 'kill $program 2>/dev/null || true; stop_xvfb' EXIT
xdotool search --sync --onlyvisible --name '^Tamrel$' >/dev/null
sleep 0.5

# Without a window manager the client area stands at the window's place, 192, 114.
click() { xdotool mousemove $((192 + $1)) $((114 + $2)) click 1; sleep 0.1; }
enter() { for value in "$@"; do xdotool type --delay 20 "$value"; xdotool key Return; sleep 0.1; done; }

click 60 42    # Edit1
enter 1 2 3
click 52 152   # Edit2
enter 3 4 1
click 110 220  # Button4
sleep 0.3
import -window root -crop 413x295+192+114 +repage docs/screenshot.png
echo "docs/screenshot.png written"
