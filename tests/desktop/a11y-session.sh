#!/usr/bin/env bash
# Runs a command on a private Xvfb inside a session bus with the accessibility bus, the way a
# desktop with a screen reader runs a program: Qt's AT-SPI bridge is then active and sends
# accessibility events.
# Usage: a11y-session.sh COMMAND [ARG...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb 1024x768x24
runtime=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    "$@"
    rc=$?
    kill $bus 2>/dev/null
    exit $rc' a11y-session "$@" 2> >(grep -v -e "fd limit" -e "Activating service" \
    -e "Successfully activated" >&2)
