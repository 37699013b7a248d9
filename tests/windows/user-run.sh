#!/usr/bin/env bash
# Works the Windows program under Wine on a private X server with a window manager, as a user
# would: the window titled "Tamrel" appears; 12 and Enter in the upper box show 12 in its line;
# abc and Enter bring the error box titled "tamrel"; «Выход» ends the program with status 0.
# With TAMREL_SCREENSHOTS set to a folder, pictures of the window and of the error box go there.
# Usage: user-run.sh PROGRAM.exe
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
source "$here/wine-display.sh"
start_wine_desktop

fail() { echo "user-run: $*" >&2; exit 1; }
wine "$program" &
app=$!
wait_for_window Tamrel 60 || fail "no window titled Tamrel"
window=$WINDOW
wait_for_new_picture "$window" >/dev/null || fail "the window was never drawn"
read -r X Y < <(client_origin "$window")
before=$(control_ink Label2)
[ "$before" = 0 ] || fail "the empty line of L1 shows ink ($before)"
click_control Edit1
xdotool type --delay 50 12
xdotool key Return
# The digits come once the window has taken the keys.
wait_for_ink Label2 || fail "the line of L1 did not show the digits"
if [ -n "${TAMREL_SCREENSHOTS:-}" ]; then
    wait_for_new_picture "$window" >/dev/null
    import -window root -crop "$(crop_around "$(framed_rect "$window")")" +repage \
        "$TAMREL_SCREENSHOTS/windows-window.png"
fi

click_control Edit1
xdotool type --delay 50 abc
xdotool key Return
wait_for_window tamrel 60 || fail "no error box titled tamrel"
box=$WINDOW
if [ -n "${TAMREL_SCREENSHOTS:-}" ]; then
    # The box over its window, its title bar included.
    wait_for_new_picture "$box" >/dev/null
    crop=$(crop_around "$(framed_rect "$window")" "$(framed_rect "$box")")
    import -window root -crop "$crop" +repage "$TAMREL_SCREENSHOTS/windows-error-box.png"
fi
xdotool windowactivate --sync "$box" key Return
wait_for_no_window tamrel 60 || fail "the error box did not close"

click_control Button3 # «Выход»
status=0
wait_for_end $app 60 || fail "the program did not end"
wait $app || status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "user-run: window, entry, error box and exit as expected"
