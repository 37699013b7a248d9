#!/usr/bin/env bash
# A start without a display says so in one line and ends with status 1, whichever platform Qt
# would have used: none found, X11 on a display that is not there, Wayland without a compositor.
# Usage: no-display.sh PROGRAM
set -uo pipefail
program=$1
failed=0
check() {
    local what=$1
    shift
    local output status
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1 >/dev/null)
    status=$?
    if [ $status -ne 1 ] || [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ] ||
        [[ $output != "tamrel: no display: "* ]]; then
        echo "$what: status $status, said:" >&2
        printf '%s\n' "$output" >&2
        failed=1
    fi
}
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
check "no display at all"
check "X11 without its server" QT_QPA_PLATFORM=xcb DISPLAY=:97
check "Wayland without a compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=none \
    XDG_RUNTIME_DIR="$runtime"
exit $failed
