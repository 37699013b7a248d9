# Sourced by the scripts that need a real X server: starts a private Xvfb without a window
# manager, points DISPLAY at it, and stops it when the script exits.
#
# The display number is claimed before the server starts and held until the server has ended.
# Xvfb's own choice (-displayfd) always takes the lowest free number, which is the number of a
# server that is just shutting down: that server then removes the socket of the new one, whose
# clients can no longer connect. The test suite runs several servers at once and met exactly that.

# Stops the server, waits until it is gone, and frees its display number.
stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    if [ -n "${XVFB_CLAIM:-}" ]; then
        rmdir "$XVFB_CLAIM" 2>/dev/null || true
        XVFB_CLAIM=
    fi
}

start_xvfb() {
    local number
    trap stop_xvfb EXIT
    for _ in $(seq 20); do
        number=$((200 + RANDOM % 800))
        # mkdir either creates the claim or fails: two scripts never hold the same number.
        mkdir "/tmp/.tamrel-display-$number" 2>/dev/null || continue
        XVFB_CLAIM=/tmp/.tamrel-display-$number
        if [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; then
            stop_xvfb # another program's server has it
            continue
        fi
        Xvfb ":$number" -screen 0 "${1:-800x600x24}" -nolisten tcp &
        XVFB_PID=$!
        for _ in $(seq 50); do
            if DISPLAY=:$number xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=:$number
                return 0
            fi
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        stop_xvfb
    done
    echo "Xvfb did not start" >&2
    return 1
}
