#!/usr/bin/env bash
# Runs a command on a private Xvfb inside a session bus with the accessibility bus, the way a
# desktop with a screen reader runs a program. Qt's AT-SPI bridge is then on for the program at
# once, or with A11Y_AS_FOUND set only once a screen reader runs, as on a user's desktop. With
# A11Y_WINDOW_MANAGER set, a window manager runs too, which activates windows as on a desktop.
# Usage: a11y-session.sh COMMAND [ARG...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb 1024x768x24
if [ -n "${A11Y_WINDOW_MANAGER:-}" ]; then
    start_window_manager
fi
private_runtime_dir
export QT_QPA_PLATFORM=xcb
if [ -z "${A11Y_AS_FOUND:-}" ]; then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    "$@"
    rc=$?
    kill $bus 2>/dev/null
    exit $rc' a11y-session "$@" 2> >(grep -v -e "fd limit" -e "Activating service" \
    -e "Successfully activated" >&2)
