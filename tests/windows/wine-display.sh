# Sourced by the Windows build's scripts that show Wine's windows: scripts/xvfb.sh, and the one
# way to give Wine a desktop of its own.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

# A private X server with a window manager for Wine's windows. Wine's desktop process keeps the
# display it started with: a Wine server still running from an earlier program is let end first.
start_wine_desktop() {
    wineserver -w
    start_xvfb 1024x768x24
    start_window_manager
}

# What Wine's windows show, as text: every visible window's title and its controls' classes and
# texts, from tests/windows/WindowText.cpp, whose program WINDOW_TEXT names. X sees no control
# inside a Windows window; this is how a script knows which page or message is shown.
shown_text() {
    wine "${WINDOW_TEXT:?WINDOW_TEXT names no window_text.exe}" "$@" 2>/dev/null | tr -d '\r'
}

# Waits until a Windows window shows TEXT, in its title or a control's text, at most SECONDS (60
# unless given). Usage: wait_for_text TEXT [SECONDS]
wait_for_text() {
    local end=$((SECONDS + ${2:-60}))
    while [ $SECONDS -lt $end ]; do
        shown_text | grep -qF -- "$1" && return 0
        sleep 0.2
    done
    echo "«$1» was not shown within ${2:-60} s" >&2
    return 1
}
