#!/usr/bin/env bash
# Starts the program on a private Xvfb and checks that its mapped window carries an icon
# (_NET_WM_ICON) for task bars and window switchers, and the class its desktop entry names.
# Usage: window-icon.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb 640x480x24
export QT_QPA_PLATFORM=xcb
XVFB_ICON_FILE=$(mktemp)
"$1" &
PROGRAM_PID=$!
on_exit 'kill $PROGRAM_PID 2>/dev/null || true; wait $PROGRAM_PID 2>/dev/null || true; rm -f "$XVFB_ICON_FILE"'
wait_for_window Tamrel 60 || { echo "FAIL: the window was not shown (DISPLAY=$DISPLAY)" >&2; exit 1; }
class=$(xprop -name Tamrel WM_CLASS)
# The icon is set once the program's event loop runs, a moment after the window is mapped.
for _ in $(seq 600); do
    xprop -name Tamrel _NET_WM_ICON >"$XVFB_ICON_FILE" 2>&1 || true
    grep -q '_NET_WM_ICON(CARDINAL)' "$XVFB_ICON_FILE" && break
    sleep 0.1
done
icon=$(head -n 3 "$XVFB_ICON_FILE")
echo "$class"
echo "$icon"
case "$class" in
    *'"tamrel"'*) ;;
    *) echo "FAIL: WM_CLASS does not name tamrel" >&2; exit 1 ;;
esac
case "$icon" in
    *"_NET_WM_ICON(CARDINAL) = "*) ;;
    *) echo "FAIL: the window has no _NET_WM_ICON" >&2; exit 1 ;;
esac
echo "the window carries its icon"
