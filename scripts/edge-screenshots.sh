#!/usr/bin/env bash
# Takes the screenshots of the window at its edges on a private 1024 x 768 Xvfb with a window
# manager: the title bar with the program's icon (docs/titlebar-icon.png), an edit box's context
# menu (docs/edit-menu.png), the error box for a short and for a long text (docs/error-box.png,
# docs/error-box-long.png), the tooltip of a long list (docs/tooltip-long-list.png) and the window
# at scale 2 (docs/scale2-1024x768.png), and a long paste as a list with its progress
# (docs/paste-progress.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xdotool imagemagick openbox xclip
bash scripts/build.sh

source scripts/xvfb.sh
start_xvfb 1024x768x24
unset QT_QPA_PLATFORM
start_window_manager

start() {
    "$@" build/window/tamrel &
    PROGRAM_PID=$!
    wait_for_window
    sleep 0.5
    read -r X Y < <(client_origin "$WINDOW")
}
stop() { kill "$PROGRAM_PID" 2>/dev/null || true; wait "$PROGRAM_PID" 2>/dev/null || true; }
on_exit stop
export CLICK_PAUSE=0.2

start env
import -window root -crop 440x40+$((X - 10))+$((Y - 30)) +repage docs/titlebar-icon.png
convert docs/titlebar-icon.png -scale 200% docs/titlebar-icon.png
click_control Edit1
xdotool type --delay 0 "12"
click_control Edit1 3
sleep 0.5
import -window root -crop 420x300+$((X))+$((Y)) +repage docs/edit-menu.png
xdotool key Escape
sleep 0.2
xdotool key ctrl+a BackSpace
xdotool type --delay 0 "abc"
xdotool key Return
sleep 0.7
import -window root docs/error-box.png
xdotool key Return
sleep 0.3
xdotool key ctrl+a BackSpace
xdotool type --delay 0 "$(printf '12345678 %.0s' $(seq 400))"
xdotool key Return
sleep 1
import -window root docs/error-box-long.png
xdotool key Return
sleep 0.3
xdotool key ctrl+a BackSpace
for value in $(seq 100000 100150); do
    xdotool type --delay 0 "$value"
    xdotool key Return
done
# The pointer comes to rest on L1's line, which shows the tooltip.
read -r cx cy <<<"${CONTROL_CENTRES[Label2]}"
xdotool mousemove $((X + cx + 11)) $((Y + cy - 2)) sleep 0.3 mousemove $((X + cx + 13)) $((Y + cy))
sleep 2
import -window root docs/tooltip-long-list.png
stop

# Numbers on the clipboard, to be pasted as a list into L2 from the box's context menu.
start env
seq 1000 1100 | xclip -selection clipboard
click_control Edit2 3
sleep 0.5
import -window root -crop 420x330+$((X))+$((Y)) +repage docs/paste-menu.png
stop
# A paste of even millions of numbers ends before its progress would show on a quick machine; the
# paste test shows it at once and keeps its picture.
TAMREL_SCREENSHOTS=$PWD/docs QT_QPA_PLATFORM=offscreen build/tests/PasteTest longPasteShowsItsProgress \
    >/dev/null

start env QT_SCALE_FACTOR=2
import -window root docs/scale2-1024x768.png
echo "docs/titlebar-icon.png, edit-menu.png, error-box.png, error-box-long.png," \
    "tooltip-long-list.png, paste-menu.png, paste-progress.png and scale2-1024x768.png written"
