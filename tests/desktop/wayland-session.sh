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
for _ in $(seq 600); do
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

# Qt 6.4's Wayland client now and then never returns from tearing down its connection (its
# display waits for its event thread) once a test program has finished. A QTest program prints
# its totals before that teardown: when they are out and it is still there ten seconds later,
# it is ended and judged by them.
output=$runtime/client.log
"$@" >"$output" 2>&1 &
client=$!
finished_at=
while kill -0 $client 2>/dev/null; do
    if [ -z "$finished_at" ] && grep -q '^Totals: ' "$output"; then
        finished_at=$SECONDS
    fi
    if [ -n "$finished_at" ] && [ $((SECONDS - finished_at)) -ge 10 ]; then
        echo "the client hung in Qt's Wayland teardown after its tests; ended it" >>"$output"
        kill -9 $client 2>/dev/null || true
        wait $client 2>/dev/null || true
        cat "$output"
        grep -q '^Totals: [0-9]* passed, 0 failed' "$output"
        exit $?
    fi
    sleep 0.2
done
rc=0
wait $client || rc=$?
cat "$output"
exit $rc
