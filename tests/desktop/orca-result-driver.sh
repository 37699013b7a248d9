#!/usr/bin/env bash
# Works the window while Orca listens (run by orca-result.sh): L1 = 1, 2, 3 and L2 = 3, 4, 1 by
# the keyboard; the intersection button by Space, then by a click; then a typing error. After
# each step Orca's speech must hold what a user needs to hear.
set -uo pipefail
"$PROGRAM" & app=$!
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null' EXIT
window=$(xdotool search --sync --onlyvisible --name '^Tamrel$' | head -n1)
sleep 2
X=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')

mark() { echo "=== $1" >>"$SPEECH_LOG"; }
# Waits up to 10 s for a line after the last mark that contains the text.
heard() {
    for _ in $(seq 40); do
        if sed -n '/^=== /h; /^=== /!H; ${x;p}' "$SPEECH_LOG" | grep -qF -- "$1"; then
            return 0
        fi
        sleep 0.25
    done
    echo "not spoken after '$(grep '^=== ' "$SPEECH_LOG" | tail -n1)': $1" >&2
    return 1
}
enter() { for value in "$@"; do xdotool type --delay 60 "$value"; sleep 0.2; xdotool key Return; sleep 0.3; done; }
failed=0

# Tab order: Выход, Пересечение, Окончить, Очистить, Edit1, Edit2.
xdotool key Tab Tab Tab Tab
enter 1 2 3
xdotool key Tab
enter 3 4 1
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
sleep 1
mark "space on the intersection button"
xdotool key space
heard "Список L: 13" || failed=1
sleep 1
mark "click on the intersection button"
xdotool mousemove $((X + 110)) $((Y + 220)) click 1
heard "Список L: 13" || failed=1
sleep 1
mark "typing error"
xdotool mousemove $((X + 60)) $((Y + 42)) click 1
enter abc
heard "'abc' is not a valid integer value." || failed=1
xdotool key Return
sleep 1
echo "--- what Orca said"
cat "$SPEECH_LOG"
exit $failed
