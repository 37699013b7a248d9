# Sourced by the scripts that need a real X server: starts a private Xvfb without a window
# manager, points DISPLAY at it, and stops it when the script exits. Xvfb picks a free display
# number itself (-displayfd), so that runs side by side never share one. -noreset keeps it from
# resetting when its last client goes: the check that it is up is such a client, and a program
# that connects during the reset is turned away.

# Stops the server and waits until it is gone.
stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

start_xvfb() {
    local number_file number
    trap stop_xvfb EXIT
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
