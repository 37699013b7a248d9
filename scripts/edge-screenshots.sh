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
    wait_for_new_picture "$WINDOW" >/dev/null
    read -r X Y < <(client_origin "$WINDOW")
}
stop() { kill "$PROGRAM_PID" 2>/dev/null || true; wait "$PROGRAM_PID" 2>/dev/null || true; }
on_exit stop
screen_at_rest() { wait_for_new_picture root >/dev/null; }
read -r width height <<<"$CLIENT_SIZE"
# The client area with the popup shown over it.
with_popup() { crop_around "$X $Y $width $height" "$(window_rect "$(shown_popup)")"; }
# The context menu of CONTROL, pictured over the client area into FILE.
# Usage: menu_picture CONTROL FILE
menu_picture() {
    click_control "$1" 3
    wait_for_menu
    screen_at_rest
    import -window root -crop "$(with_popup)" +repage "$2"
}
# The error box for TEXT typed into the focused entry box and entered, pictured into FILE, then
# closed and the box emptied. Usage: error_box_picture TEXT FILE
error_box_picture() {
    xdotool key ctrl+a BackSpace
    xdotool type --delay 0 "$1"
    xdotool key Return
    wait_for_window tamrel
    screen_at_rest
    import -window root "$2"
    xdotool key Return
    wait_for_no_window tamrel
}

start env
# The icon comes once the program's event loop runs, a moment after the window is mapped.
for _ in $(seq 600); do
    xprop -id "$WINDOW" _NET_WM_ICON 2>/dev/null | grep -q '_NET_WM_ICON(CARDINAL)' && break
    sleep 0.1
done
screen_at_rest
read -r left right top _ < <(frame_extents "$WINDOW")
import -window root -crop "$((left + width + right))x${top}+$((X - left))+$((Y - top))" +repage \
    docs/titlebar-icon.png
convert docs/titlebar-icon.png -scale 200% docs/titlebar-icon.png
click_control Edit1
xdotool type --delay 0 "12"
menu_picture Edit1 docs/edit-menu.png
xdotool key Escape
wait_for_no_menu
error_box_picture "abc" docs/error-box.png
error_box_picture "$(printf '12345678 %.0s' $(seq 400))" docs/error-box-long.png
xdotool key ctrl+a BackSpace
for value in $(seq 100000 100150); do
    xdotool type --delay 0 "$value"
    xdotool key Return
done
# The pointer comes to rest on L1's line, once it is drawn, which shows the tooltip.
wait_for_ink Label2
read -r cx cy <<<"${CONTROL_CENTRES[Label2]}"
xdotool mousemove $((X + cx - 2)) $((Y + cy - 2)) mousemove $((X + cx)) $((Y + cy))
wait_for_menu
screen_at_rest
import -window root docs/tooltip-long-list.png
stop

# Numbers on the clipboard, to be pasted as a list into L2 from the box's context menu.
start env
seq 1000 1100 | xclip -selection clipboard
wait_for_clipboard
menu_picture Edit2 docs/paste-menu.png
stop
# A paste of even millions of numbers ends before its progress would show on a quick machine; the
# paste test shows it at once and keeps its picture.
TAMREL_SCREENSHOTS=$PWD/docs QT_QPA_PLATFORM=offscreen build/tests/PasteTest longPasteShowsItsProgress \
    >/dev/null

start env QT_SCALE_FACTOR=2
screen_at_rest
import -window root docs/scale2-1024x768.png
echo "docs/titlebar-icon.png, edit-menu.png, error-box.png, error-box-long.png," \
    "tooltip-long-list.png, paste-menu.png, paste-progress.png and scale2-1024x768.png written"
