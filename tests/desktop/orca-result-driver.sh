#!/usr/bin/env bash
# Works the window while Orca listens (run by orca-result.sh): L1 = 1, 2, 3 and L2 = 3, 4, 1 by
# the keyboard (or, with ELEMENTS set, that many numbers pasted into each list); the intersection
# button by Space, then by a click; then a typing error, a paste with a bad piece, and a paste
# long enough to show its progress window, whose progress is spoken. After each step Orca's speech
# must hold what a user needs to hear.
set -uo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
"$PROGRAM" & app=$!
on_exit 'kill $app 2>/dev/null; wait $app 2>/dev/null'
PROGRAM_PID=$app wait_for_window || exit 1
window=$WINDOW
sleep 2
read -r X Y < <(client_origin "$window")

mark() { echo "=== $1" >>"$SPEECH_LOG"; }
# Waits up to 60 s for a line after the last mark that contains the text.
heard() {
    for _ in $(seq 240); do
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

# Pastes the numbers 1 to $1, then 3, 4 and 1, into the focused box's list.
paste_many() {
    { seq "$1"; printf '3\n4\n1\n'; } | xclip -selection clipboard
    # Orca reads every new clipboard whole, megabytes too, and takes no key meanwhile: a key it
    # has spoken says that it listens again.
    mark "clipboard of $1 numbers"
    xdotool key Control_R
    heard "control" || return 1
    keys shift+F10 Up Return # the last item of the menu: «Вставить как список»
    sleep 8
}

# Keys wait for the screen reader in turn, as a user's do; one at a time keeps them in order.
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.5; done; }
export CLICK_PAUSE=0.5

click_control Edit1
if [ -n "${ELEMENTS:-}" ]; then
    # Long lists: the screen reader must keep up all the same.
    mark "pasting $ELEMENTS numbers into each list"
    paste_many "$ELEMENTS"
    click_control Edit2
    paste_many "$ELEMENTS"
    expected="Список L: 256789101112" # each value at its last occurrence: 3, 4 and 1 come last
else
    enter 1 2 3
    click_control Edit2
    enter 3 4 1
    expected="Список L: 13"
fi
# Back along the Tab order (Выход, Пересечение, Окончить, Очистить, Edit1, Edit2) to the
# intersection button, which the screen reader names once the focus is there.
mark "to the intersection button"
keys shift+Tab shift+Tab shift+Tab shift+Tab
heard "Пересечение push button" || failed=1
mark "space on the intersection button"
xdotool key space
heard "$expected" || failed=1
sleep 1
mark "click on the intersection button"
click_control Button4
heard "$expected" || failed=1
sleep 1
mark "typing error"
click_control Edit1
enter abc
heard "'abc' is not a valid integer value." || failed=1
xdotool key Return
sleep 1
mark "paste with a bad piece"
printf '1 x 3' | xclip -selection clipboard
sleep 0.5
click_control Edit2
keys shift+F10 Up Return
heard "'x' is not a valid integer value." || failed=1
heard "Элемент 2 из 3" || failed=1
xdotool key Return
sleep 1
mark "long paste"
seq 10000000 | xclip -selection clipboard
mark "clipboard of 10000000 numbers"
xdotool key Control_R
heard "control" || failed=1
sleep 3 # the clipboard's owner may still be sending it to the screen reader
click_control Edit1
keys shift+F10 Up Return
heard "Ввод элементов… dialog" || failed=1
# The focus is on the progress window's bar, whose moves are spoken; not on «Отмена», which a
# key pressed by a user still typing would press.
heard "percent" || failed=1
heard "Вставлено элементов: 10" || failed=1
sleep 1
echo "--- what Orca said"
cat "$SPEECH_LOG"
exit $failed
