#!/usr/bin/env bash
# Closing the window while a long paste runs, as a user does on a desktop: the paste is dropped,
# and the program ends with status 0. On a private Xvfb with a window manager;
# the numbers are offered on the clipboard by another program, as a user's copy is.
# Usage: close-during-work.sh PROGRAM [COUNT]
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb 1024x768x24
start_window_manager
export QT_QPA_PLATFORM=xcb
count=${2:-10000000}
numbers=$(mktemp)
seq 1 "$count" >"$numbers"
xclip -selection clipboard -loops 0 -i "$numbers" &
OFFER_PID=$!
"$1" &
PROGRAM_PID=$!
on_exit 'kill $PROGRAM_PID $OFFER_PID 2>/dev/null || true; wait $PROGRAM_PID $OFFER_PID 2>/dev/null || true;
      rm -f "$numbers"'
wait_for_window Tamrel 60
main=$WINDOW
read -r X Y < <(client_origin "$main")
# L1's box, its menu from the keyboard, and its last item: «Вставить как список».
wait_for_clipboard 60
xdotool windowactivate --sync "$main"
click_control Edit1
xdotool key shift+F10
wait_for_menu 60
xdotool key Up Return
# The progress window shows once the paste has taken half a second.
wait_for_window tamrel 60 || { echo "FAIL: the paste showed no progress window" >&2; exit 1; }
xdotool windowactivate --sync "$main"
started=$(date +%s%N)
xdotool key alt+F4
status=0
# How soon it ends is a goal the responsiveness benchmark measures; here it must end at all,
# with the paste dropped, on a machine that may be busy with other work.
for _ in $(seq 1200); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    echo "FAIL: the program still runs a minute after its window was closed" >&2
    exit 1
fi
wait "$PROGRAM_PID" || status=$?
took=$((($(date +%s%N) - started) / 1000000))
echo "closed during the paste of $count numbers: status $status after $took ms"
[ "$status" -eq 0 ] || { echo "FAIL: status $status" >&2; exit 1; }
