# Sourced by the scripts that need a real X server: starts a private Xvfb, points DISPLAY at it,
# and stops it when the script exits; on request starts a window manager on it, waits for a
# program's window, tells where that window's client area stands, and clicks its controls by
# name. A script that sources it says what to do on its way out with on_exit, not with a trap of
# its own, which would take the place of the one that stops the server. Xvfb picks a free display
# number itself (-displayfd), so that runs side by side never share one. -noreset keeps it from
# resetting when its last client goes: the check that it is up is such a client, and a program
# that connects during the reset is turned away.

# What the script does on its way out, the last thing added first; TAMREL_EXIT_STATUS holds the
# status the script ends with.
TAMREL_EXIT_ACTIONS=()
on_exit() {
    TAMREL_EXIT_ACTIONS=("$1" "${TAMREL_EXIT_ACTIONS[@]}")
    trap 'TAMREL_EXIT_STATUS=$?
        for action in "${TAMREL_EXIT_ACTIONS[@]}"; do eval "$action"; done' EXIT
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
    for _ in $(seq 600); do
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

# Gives the session a runtime folder of its own, taken away on the way out, unless it has one that
# is there: Qt and the accessibility bus keep their sockets in it, and Qt warns without one.
private_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        on_exit "rm -rf '$XDG_RUNTIME_DIR'"
    fi
    export XDG_RUNTIME_DIR
}

# Starts openbox on the server, so that windows are activated and decorated as on a desktop, and
# waits until it manages the screen. stop_xvfb stops it.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 600); do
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
# SEARCH, the pattern X's name search is given (the whole title unless given), may be a Latin part
# of a title in another script, which that search matches whatever the title's encoding.
# Usage: wait_for_window [TITLE [SECONDS [SEARCH]]]
wait_for_window() {
    local title=${1:-Tamrel} seconds=${2:-60} i id name
    local search=${3:-^$title\$}
    WINDOW=
    for ((i = 0; i < seconds * 10; i++)); do
        # xdotool matches names regardless of case: the error box "tamrel" is told apart from
        # the window "Tamrel" by its exact name.
        for id in $(xdotool search --onlyvisible --name "$search" 2>/dev/null); do
            # A popup menu carries the program's name too; a window has a frame. (Wine's setups
            # end their titles with a blank.)
            name=$(xdotool getwindowname "$id" 2>/dev/null)
            if [ "${name%"${name##*[! ]}"}" = "$title" ] && ! is_popup "$id"; then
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
# it has opened would go to the window beneath. Usage: wait_for_menu [SECONDS] (60 unless given)
wait_for_menu() {
    local seconds=${1:-60} i id
    for ((i = 0; i < seconds * 10; i++)); do
        for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
            is_popup "$id" && return 0
        done
        sleep 0.1
    done
    echo "no menu was shown within $seconds s" >&2
    return 1
}

# Waits until the program whose process is PROGRAM_PID shows no popup any more: its menu closed.
# Usage: wait_for_no_menu [SECONDS] (60 unless given)
wait_for_no_menu() {
    local end=$((SECONDS + ${1:-60})) id shown
    while [ $SECONDS -lt $end ]; do
        shown=
        for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
            is_popup "$id" && shown=$id
        done
        [ -z "$shown" ] && return 0
        sleep 0.1
    done
    echo "a menu was still shown after ${1:-60} s" >&2
    return 1
}

# Waits until the clipboard's owner answers: a program started a moment before may not have
# taken it yet, and xclip, while it hands a long text to one reader, drops what others ask.
# Usage: wait_for_clipboard [SECONDS] (60 unless given)
wait_for_clipboard() {
    local seconds=${1:-60} end
    end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ]; do
        timeout 5 xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 && return 0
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

# The widths of the window manager's frame around a window: "LEFT RIGHT TOP BOTTOM".
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',' |
        grep . || echo "0 0 0 0"
}

# Where a window stands on the screen: "X Y WIDTH HEIGHT".
window_rect() {
    xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
        /Width/ {w = $2} /Height/ {h = $2} END {print x + 0, y + 0, w + 0, h + 0}'
}

# Where a window stands on the screen with the window manager's frame around it, its title bar
# included: "X Y WIDTH HEIGHT".
framed_rect() {
    local x y w h left right top bottom
    read -r x y w h < <(window_rect "$1")
    read -r left right top bottom < <(frame_extents "$1")
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# The program's popup shown (a menu, a tooltip), as a window id; nothing when none is.
shown_popup() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
        is_popup "$id" && { echo "$id"; return 0; }
    done
}

# The crop, "WIDTHxHEIGHT+X+Y", of the smallest rectangle holding all the rectangles given, each
# "X Y WIDTH HEIGHT". Usage: crop_around "RECT" "RECT"...
crop_around() {
    printf '%s\n' "$@" | awk '{ r = $1 + $3; b = $2 + $4
        if (NR == 1 || $1 < x) x = $1; if (NR == 1 || $2 < y) y = $2
        if (r > right) right = r; if (b > bottom) bottom = b }
        END { printf "%dx%d+%d+%d\n", right - x, bottom - y, x, y }'
}

# Where each control stands in the window's client area, "X Y WIDTH HEIGHT": the window's fixed
# layout, written out here once for every script that works the window by the mouse or looks at
# it. A line's width is that of its first digits, which any text it holds has ink in.
declare -A CONTROL_RECTS=(
    [Edit1]="40 32 89 21" [Button1]="144 32 105 25" [Button5]="272 32 105 25"
    [Label2]="56 72 60 13"
    [Edit2]="32 132 89 21" [Button2]="152 128 113 25" [Button6]="272 128 105 25"
    [Label4]="56 164 60 13"
    [Button4]="72 208 75 25" [Button3]="232 208 75 25" [Label5]="64 256 60 13"
)
# The client area's size.
CLIENT_SIZE="413 295"
# Where each control's centre stands, from its place.
declare -A CONTROL_CENTRES=()
for control in "${!CONTROL_RECTS[@]}"; do
    read -r cx cy cw ch <<<"${CONTROL_RECTS[$control]}"
    CONTROL_CENTRES[$control]="$((cx + cw / 2)) $((cy + ch / 2))"
done
unset control cx cy cw ch

# The share of dark pixels in a control of the window whose client area stands at X, Y: 0 where
# nothing is drawn, more where text is. Usage: control_ink CONTROL
control_ink() {
    local rx ry rw rh
    read -r rx ry rw rh <<<"${CONTROL_RECTS[$1]:?no such control: $1}"
    import -window root png:- 2>/dev/null |
        convert - -crop "${rw}x${rh}+$((X + rx))+$((Y + ry))" +repage -colorspace gray \
            -threshold 50% -negate -format '%[fx:mean]' info:
}

# Waits until a control shows text (more than 1 % of its pixels dark), at most SECONDS (60 unless
# given). Usage: wait_for_ink CONTROL [SECONDS]
wait_for_ink() {
    local end=$((SECONDS + ${2:-60})) ink
    while [ $SECONDS -lt $end ]; do
        ink=$(control_ink "$1")
        awk -v ink="$ink" 'BEGIN { exit !(ink > 0.01) }' && return 0
        sleep 0.2
    done
    echo "$1 showed no text within ${2:-60} s (ink ${ink:-none})" >&2
    return 1
}

# Clicks a control of the window whose client area stands at X, Y (client_origin tells them)
# with a mouse button (1 unless given). The program takes the click before any key sent after
# it; a script that needs the click's effect (the focus moved, a menu open) waits for that.
click_control() {
    local centre=${CONTROL_CENTRES[$1]:?no such control: $1} cx cy
    read -r cx cy <<<"$centre"
    xdotool mousemove $((X + cx)) $((Y + cy)) click "${2:-1}"
}

# What a window shows, as a checksum of its pixels; nothing when it cannot be read (gone, or not
# mapped yet). Needs ImageMagick's import.
window_picture() {
    local file
    file=$(mktemp)
    import -window "$1" "rgb:$file" 2>/dev/null
    [ -s "$file" ] && md5sum <"$file" | cut -c1-32
    rm -f "$file"
}

# Waits until a window shows something other than BEFORE (a window_picture of it; empty for
# anything at all) and then the same in two looks in a row: it has drawn what came, a new page or
# a new line. For windows whose controls the X server does not see, such as Wine's. Prints the
# picture it came to rest on. Usage: wait_for_new_picture WINDOW [BEFORE] [SECONDS] (60 unless given)
wait_for_new_picture() {
    local window=$1 before=${2:-} seconds=${3:-60} end last= now
    end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ]; do
        now=$(window_picture "$window")
        if [ -n "$now" ] && [ "$now" != "$before" ] && [ "$now" = "$last" ]; then
            echo "$now"
            return 0
        fi
        last=$now
        sleep 0.2
    done
    echo "window $window showed nothing new within $seconds s" >&2
    return 1
}

# Waits until no window titled TITLE is shown any more. Usage: wait_for_no_window TITLE [SECONDS]
wait_for_no_window() {
    local title=$1 seconds=${2:-60} end id shown
    end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ]; do
        shown=
        for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] && shown=$id
        done
        [ -z "$shown" ] && return 0
        sleep 0.1
    done
    echo "a window titled $title was still shown after $seconds s" >&2
    return 1
}

# Waits until a process has ended, at most SECONDS (60 unless given). Usage: wait_for_end PID [SECONDS]
wait_for_end() {
    local end=$((SECONDS + ${2:-60}))
    while kill -0 "$1" 2>/dev/null; do
        [ $SECONDS -lt "$end" ] || { echo "process $1 still ran after ${2:-60} s" >&2; return 1; }
        sleep 0.1
    done
}
