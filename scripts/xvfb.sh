# Sourced by the scripts that need a real X server: starts a private Xvfb without a window
# manager, points DISPLAY at it, and stops it when the script exits.
start_xvfb() {
    local display=:$((100 + RANDOM % 400))
    Xvfb "$display" -screen 0 "${1:-800x600x24}" -nolisten tcp &
    XVFB_PID=$!
    trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
    export DISPLAY=$display
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on $display" >&2
    return 1
}
