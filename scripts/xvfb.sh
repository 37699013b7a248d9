# Sourced by the scripts that need a real X server: starts a private Xvfb without a window
# manager, points DISPLAY at it, and stops it when the script exits. Xvfb picks a free display
# number itself (-displayfd), so that runs side by side never share one.

# Stops the server and waits until it is gone, so that its display number is free again before
# the next script asks for one.
stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
}

start_xvfb() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-800x600x24}" -nolisten tcp 3>"$number_file" &
    XVFB_PID=$!
    trap stop_xvfb EXIT
    for _ in $(seq 100); do
        if [ -s "$number_file" ] && [ -z "${DISPLAY_READY:-}" ]; then
            DISPLAY=:$(head -n1 "$number_file" | tr -d '[:space:]')
            export DISPLAY
            DISPLAY_READY=1
        fi
        if [ -n "${DISPLAY_READY:-}" ] && xdpyinfo >/dev/null 2>&1; then
            rm -f "$number_file"
            return 0
        fi
        sleep 0.1
    done
    rm -f "$number_file"
    echo "Xvfb did not start" >&2
    return 1
}
