# Sourced by the scripts that need a real X server: starts a private Xvfb, points DISPLAY at it,
# and stops it when the script exits; on request starts a window manager on it, waits for a
# program's window, tells where that window's client area stands, and clicks its controls by
# name. A script that sources it says what to do on its way out with on_exit, not with a trap of
# its own, which would take the place of the one that stops the server. Xvfb picks a free display
# number itself (-displayfd), so that runs side by side never share one. -noreset keeps it from
# resetting when its last client goes: the check that it is up is such a client, and a program
# that connects during the reset is turned away.

# What the script does on its way out, the last thing added first.
TAMREL_EXIT_ACTIONS=()
on_exit() {
    TAMREL_EXIT_ACTIONS=("$1" "${TAMREL_EXIT_ACTIONS[@]}")
    trap 'for action in "${TAMREL_EXIT_ACTIONS[@]}"; do eval "$action"; done' EXIT
}

# Stops the window manager, if one was started, and the server, and waits until they are gone.
stop_xvfb() {
    if [ -n "${WM_PID:-}" ]; then
        kill "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
        WM_PID=
    fi
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

start_xvfb() {
    local number_file number
    on_exit stop_xvfb
    number_file=$(mktemp)
    Xvfb -displayfd 3 -noreset -screen 0 "${1:-800x600x24}" -nolisten tcp 3>"$number_file" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        number=$(tr -d '[:space:]' <"$number_file")
        if [ -n "$number" ] && DISPLAY=:$number xdpyinfo >/dev/null 2>&1; then
            rm -f "$number_file"
            export DISPLAY=:$number
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    echo "Xvfb did not start" >&2
    return 1
}

# Starts openbox on the server, so that windows are activated and decorated as on a desktop, and
# waits until it manages the screen. stop_xvfb stops it.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "the window manager did not start" >&2
    return 1
}

# Waits until a window titled TITLE (Tamrel unless given) is shown, at most SECONDS (60 unless
# given), and sets WINDOW to its id. With PROGRAM_PID set, stops waiting when that process ends.
wait_for_window() {
    local title=${1:-Tamrel} seconds=${2:-60} i id
    WINDOW=
    for ((i = 0; i < seconds * 10; i++)); do
        # xdotool matches names regardless of case: the error box "tamrel" is told apart from
        # the window "Tamrel" by its exact name.
        for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
            # A popup menu carries the program's name too; a window has a frame.
            if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] &&
                ! is_popup "$id"; then
                WINDOW=$id
                return 0
            fi
        done
        if [ -n "${PROGRAM_PID:-}" ] && ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
            echo "the program ended before its window titled $title was shown" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window titled $title was shown within $seconds s" >&2
    return 1
}

# Whether a window is a popup (a menu or a tooltip), which no window manager frames.
is_popup() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'
}

# Waits until the program whose process is PROGRAM_PID shows a popup menu; a key sent before
# it has opened would go to the window beneath. Usage: wait_for_menu [SECONDS]
wait_for_menu() {
    local seconds=${1:-20} i id
    for ((i = 0; i < seconds * 10; i++)); do
        for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
            is_popup "$id" && return 0
        done
        sleep 0.1
    done
    echo "no menu was shown within $seconds s" >&2
    return 1
}

# Waits until the clipboard holds what another program offers; a program started a moment
# before may not have taken it yet. Usage: wait_for_clipboard [SECONDS]
wait_for_clipboard() {
    local seconds=${1:-20} i
    for ((i = 0; i < seconds * 10; i++)); do
        xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "nothing was offered on the clipboard within $seconds s" >&2
    return 1
}

# Prints where the client area of a window stands on the screen, inside the window manager's
# frame if any: "X Y". Usage: read -r X Y < <(client_origin "$WINDOW")
client_origin() {
    xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
        END {print x + 0, y + 0}'
}

# Where each control's centre stands in the window's client area: the window's fixed layout,
# written out here once for every script that works the window by the mouse.
declare -A CONTROL_CENTRES=(
    [Edit1]="84 42" [Button1]="196 44" [Button5]="324 44" [Label2]="59 78"
    [Edit2]="76 142" [Button2]="208 140" [Button6]="324 140" [Label4]="59 170"
    [Button4]="109 220" [Button3]="269 220" [Label5]="67 262"
)

# Clicks a control of the window whose client area stands at X, Y (client_origin tells them)
# with a mouse button (1 unless given), and gives the program CLICK_PAUSE seconds (0.3 unless
# set) to answer.
click_control() {
    local centre=${CONTROL_CENTRES[$1]:?no such control: $1} cx cy
    read -r cx cy <<<"$centre"
    xdotool mousemove $((X + cx)) $((Y + cy)) click "${2:-1}"
    sleep "${CLICK_PAUSE:-0.3}"
}
