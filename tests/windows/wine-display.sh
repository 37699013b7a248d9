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
