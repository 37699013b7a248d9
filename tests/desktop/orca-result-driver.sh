#!/usr/bin/env bash
# Works the window while Orca listens (run by orca-result.sh): L1 = 1, 2, 3 and L2 = 3, 4, 1 by
# the keyboard (or, with ELEMENTS set, that many numbers pasted into each list); the intersection
# button by Space, then by a click; then a typing error, a paste with a bad piece, and a paste
# long enough to show its progress window, whose progress is spoken. After each step Orca's speech
# must hold what a user needs to hear.
#
# Every step waits for what the next one needs, never for a set time: the focus where the keys
# are to go (the window says so over the accessibility bus), a menu on the screen, a line
# spoken. Orca holds each key until it has heard it, and the key then goes where the focus was
# when it came: a key that depends on the one before waits for that one's effect.
set -uo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"

source "$(dirname "$0")/orca-heard.sh"
# Waits until the window says what is asked, or presses a button as an assistive tool does
# (tests/desktop/atspi-window.py: focused CONTROL, text CONTROL TEXT, press BUTTON, ...).
window_says() { /usr/bin/python3 "$(dirname "$0")/atspi-window.py" "$app" "$@"; }

# What Orca said is shown however the run ends: a step that fails says what was heard instead.
on_exit 'echo "--- what Orca said"; cat "$SPEECH_LOG"'
mark "start"
"$PROGRAM" & app=$!
on_exit 'kill $app 2>/dev/null; wait $app 2>/dev/null'
PROGRAM_PID=$app wait_for_window || exit 1
window=$WINDOW
# The window is Orca's once it has spoken the focused control.
heard "Выход push button" || exit 1
read -r X Y < <(client_origin "$window")

# Everything spoken so far has been spoken: Orca speaks in the order it hears, and a key it has
# spoken comes after all that came before it.
settled() {
    mark "settling"
    xdotool key Control_R
    heard "control"
}
# A control clicked, and the focus in it.
focus() {
    click_control "$1"
    window_says focused "$1"
}
# A value typed into the focused box a key at a time, each key once the box shows the one before
# it, then Enter once it shows the whole value: a key Orca holds goes where the focus was when it
# came, and a busy machine may let the next key overtake it. Usage: type_value BOX VALUE
type_value() {
    local i
    for ((i = 1; i <= ${#2}; i++)); do
        xdotool key "${2:i-1:1}"
        window_says text "$1" "${2:0:i}" || return 1
    done
    xdotool key Return
}
# Values entered into a box, each typed and confirmed with Enter once the box is empty again.
# Usage: enter BOX VALUE...
enter() {
    local box=$1 value
    shift
    for value in "$@"; do
        type_value "$box" "$value" || return 1
        window_says text "$box" "" || return 1
    done
}
# The last item of the focused control's menu, from the keyboard: «Вставить как список» for an
# entry box.
last_menu_item() {
    xdotool key shift+F10
    PROGRAM_PID=$app wait_for_menu 60 || return 1
    xdotool key Up Return
}
failed=0

# Orca reads every new clipboard whole, megabytes too, as soon as it is told of it, and xclip
# hands a long text to one reader at a time, dropping what others ask meanwhile: a paste must
# wait until Orca has had its text. Once Orca has spoken a key pressed after the clipboard
# changed, it has begun to read; once the owner answers again, it is done.
new_clipboard() {
    settled || return 1
    wait_for_clipboard 60
}

# A count as the window says it, its thousands set apart by no-break spaces: «10 000 000».
nbsp=$(printf '\xc2\xa0')
grouped() {
    local n=$1 out=
    while [ ${#n} -gt 3 ]; do
        out="$nbsp${n: -3}$out"
        n=${n:0:${#n}-3}
    done
    echo "$n$out"
}

# Pastes the numbers 1 to $1, then 3, 4 and 1, into the focused box's list.
paste_many() {
    { seq "$1"; printf '3\n4\n1\n'; } | xclip -selection clipboard
    new_clipboard || return 1
    mark "paste of $1 numbers"
    last_menu_item || return 1
    heard "Вставлено элементов: $(grouped $(($1 + 3)))." || return 1
}

if [ -n "${ELEMENTS:-}" ]; then
    # Long lists: the screen reader must keep up all the same.
    focus Edit1
    paste_many "$ELEMENTS"
    focus Edit2
    paste_many "$ELEMENTS"
    expected="Список L: 256789101112" # each value at its last occurrence: 3, 4 and 1 come last
else
    focus Edit1
    enter Edit1 1 2 3 || exit 1
    focus Edit2
    enter Edit2 3 4 1 || exit 1
    window_says text Label2 123 || exit 1
    window_says text Label4 341 || exit 1
    expected="Список L: 13"
fi
settled || failed=1
# Back along the Tab order (Выход, Пересечение, Окончить, Очистить, Edit1, Edit2) to the
# intersection button, which the screen reader names once the focus is there.
mark "to the intersection button"
for control in Edit1 Button5 Button1 Button4; do
    xdotool key shift+Tab
    window_says focused "$control" || exit 1
done
heard "Пересечение push button" || failed=1
settled || failed=1
mark "space on the intersection button"
xdotool key space
heard "$expected" || failed=1
settled || failed=1
mark "click on the intersection button"
click_control Button4
heard "$expected" || failed=1
settled || failed=1
mark "typing error"
focus Edit1
type_value Edit1 abc || exit 1
heard "'abc' is not a valid integer value." || failed=1
# The box has the focus once its button is spoken; closed, the window has it again.
heard "OK push button" || failed=1
# Nothing gets past the box: a press of «Очистить список» through the accessibility bus is
# refused, and its user told why.
mark "a press behind the box"
window_says press Button5 || exit 1
heard "Сначала закройте сообщение об ошибке" || failed=1
[ -n "${ELEMENTS:-}" ] || window_says text Label2 123 || failed=1
mark "error box closed"
xdotool key Return
heard "Tamrel frame" || failed=1
settled || failed=1
mark "paste with a bad piece"
printf '1 x 3' | xclip -selection clipboard
new_clipboard || exit 1
focus Edit2
last_menu_item || exit 1
heard "'x' is not a valid integer value." || failed=1
heard "Элемент 2 из 3" || failed=1
heard "OK push button" || failed=1
mark "error box closed"
xdotool key Return
heard "Tamrel frame" || failed=1
settled || failed=1
mark "long paste"
seq 10000000 | xclip -selection clipboard
new_clipboard || exit 1
mark "long paste chosen"
focus Edit1
last_menu_item || exit 1
heard "Ввод элементов… dialog" || failed=1
# The focus is on the progress window's bar, whose moves are spoken; not on «Отмена», which a
# key pressed by a user still typing would press.
heard "percent" || failed=1
# Every number was entered, and the count said is theirs: a paste that came in part is refused,
# never announced as done.
heard "Вставлено элементов: $(grouped 10000000)." || failed=1
if grep -q -- "-1 percent" "$SPEECH_LOG"; then
    echo "the progress was spoken as -1 percent" >&2
    failed=1
fi
settled || failed=1
exit $failed
