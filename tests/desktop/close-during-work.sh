#!/usr/bin/env bash
# Closing the window while a paste runs, as a user does on a desktop: the paste is dropped, and
# the program ends with status 0. On a private Xvfb with a window manager; the numbers, or one
# piece of four hundred million digits, are offered on the clipboard by another program, as a
# user's copy is, or the clipboard is held by a program that never answers
# (tests/desktop/ClipboardHolder.cpp, named by TAMREL_CLIPBOARD_HOLDER), which the paste waits
# for. The paste is «Вставить как список» (list) or Ctrl+V into the entry box (box). The window
# is closed by the window manager (Alt+F4) or by its «Выход» button, once the paste's progress
# window is up.
# Usage: close-during-work.sh PROGRAM [COUNT|piece|silent] [alt+F4|exit] [list|box]
#   (10000000, alt+F4 and list unless given)
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb 1024x768x24
start_window_manager
export QT_QPA_PLATFORM=xcb
source=${2:-10000000}
how=${3:-alt+F4}
paste=${4:-list}
offer=$(mktemp)
on_exit 'kill ${OFFER_PID:-} ${PROGRAM_PID:-} 2>/dev/null || true;
    wait ${OFFER_PID:-} ${PROGRAM_PID:-} 2>/dev/null || true; rm -f "$offer"'
if [ "$source" = silent ]; then
    "${TAMREL_CLIPBOARD_HOLDER:?TAMREL_CLIPBOARD_HOLDER names no holder}" silent >"$offer" &
    OFFER_PID=$!
    for _ in $(seq 600); do
        grep -q "holding the clipboard" "$offer" && break
        sleep 0.1
    done
    grep -q "holding the clipboard" "$offer" || { echo "FAIL: the holder did not start" >&2; exit 1; }
    what="while the paste waited for a holder that never answers"
else
    if [ "$source" = piece ]; then
        head -c 400000000 /dev/zero | tr '\0' '1' >"$offer"
        what="during the paste of one piece of four hundred million digits"
    else
        seq 1 "$source" >"$offer"
        what="during the paste of $source numbers"
    fi
    xclip -selection clipboard -loops 0 -i "$offer" &
    OFFER_PID=$!
    wait_for_clipboard 60
fi
"$1" &
PROGRAM_PID=$!
wait_for_window Tamrel 60
main=$WINDOW
read -r X Y < <(client_origin "$main")
xdotool windowactivate --sync "$main"
click_control Edit1
if [ "$paste" = box ]; then
    # The click has put the focus in L1's box before the key that follows it comes.
    xdotool key ctrl+v
    what="$what, pasted into the box"
else
    # L1's box, its menu from the keyboard, and its last item: «Вставить как список».
    xdotool key shift+F10
    wait_for_menu 60
    xdotool key Up Return
fi
# The progress window shows once the paste has taken half a second.
wait_for_window tamrel 60 || { echo "FAIL: the paste showed no progress window" >&2; exit 1; }
xdotool windowactivate --sync "$main"
started=$(date +%s%N)
if [ "$how" = exit ]; then
    click_control Button3
else
    xdotool key alt+F4
fi
status=0
# How soon it ends is a goal the responsiveness benchmark measures; here it must end at all,
# with the paste dropped, on a machine that may be busy with other work.
wait_for_end "$PROGRAM_PID" 60 || { echo "FAIL: the program still runs a minute after the close" >&2; exit 1; }
wait "$PROGRAM_PID" || status=$?
took=$((($(date +%s%N) - started) / 1000000))
echo "closed by $how $what: status $status after $took ms"
[ "$status" -eq 0 ] || { echo "FAIL: status $status" >&2; exit 1; }
