#!/usr/bin/env bash
# Runs a command as a Wayland client of a private, headless weston compositor: its own runtime
# directory and socket, stopped by its PID on the way out.
# Usage: wayland-session.sh COMMAND [ARG...]
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=tamrel-wayland-$$
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null || true; wait $weston_pid 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    if ! kill -0 $weston_pid 2>/dev/null; then
        cat "$runtime/weston.log" >&2
        echo "weston did not start" >&2
        exit 1
    fi
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "weston did not open its socket" >&2; exit 1; }
# A headless compositor has no seat with a keyboard; Qt 6.4's Wayland text input then crashes on
# the first key press, so the program runs without an input method here.
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=none
unset DISPLAY
"$@"
