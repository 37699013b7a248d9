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
sleep 2
read -r X Y < <(client_origin "$window")
export CLICK_PAUSE=0.5
# The share of dark pixels in the upper list's line, where its first digits are drawn: 60 x 13
# pixels from the line's left edge, around its centre's height.
read -r line_x line_y <<<"${CONTROL_CENTRES[Label2]}"
ink() {
    import -window root png:- |
        convert - -crop 60x13+$((X + line_x - 3))+$((Y + line_y - 6)) +repage \
            -colorspace gray -threshold 50% -negate -format '%[fx:mean]' info:
}

before=$(ink)
click_control Edit1
xdotool type --delay 50 12
xdotool key Return
sleep 1
after=$(ink)
awk -v b="$before" -v a="$after" 'BEGIN { exit !(b == 0 && a > 0.01) }' ||
    fail "the line did not show the digits (ink $before before, $after after)"
if [ -n "${TAMREL_SCREENSHOTS:-}" ]; then
    import -window root -crop 440x340+$((X - 10))+$((Y - 30)) +repage \
        "$TAMREL_SCREENSHOTS/windows-window.png"
fi

click_control Edit1
xdotool type --delay 50 abc
xdotool key Return
wait_for_window tamrel 30 || fail "no error box titled tamrel"
box=$WINDOW
sleep 1
if [ -n "${TAMREL_SCREENSHOTS:-}" ]; then
    # The box over its window, its title bar included.
    read -r BX BY < <(client_origin "$box")
    left=$((BX < X ? BX : X))
    import -window root -crop 460x360+$((left - 10))+$((Y - 30)) +repage \
        "$TAMREL_SCREENSHOTS/windows-error-box.png"
fi
xdotool windowactivate --sync "$box" key Return
sleep 1

click_control Button3 # «Выход»
status=0
timeout 30 tail --pid=$app -f /dev/null || fail "the program did not end"
wait $app || status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "user-run: window, entry, error box and exit as expected"
