#!/usr/bin/env bash
# What a screen-reader user hears: runs the program with the Orca screen reader on a private X
# server with a window manager and the accessibility bus, Orca's speech captured as text, and
# works the window with the keyboard and the mouse. The result line must be spoken after the
# intersection button is pressed by Space and by a click, and a typing error's box read out.
# Usage: [ELEMENTS=1000000] orca-result.sh PROGRAM   (ELEMENTS: paste that many numbers first)
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v orca >/dev/null || ! command -v speech-dispatcher >/dev/null; then
    echo "orca and speech-dispatcher are not installed" >&2
    exit 1
fi
source "$here/../../scripts/xvfb.sh"
start_xvfb 1024x768x24
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

# A private home: Orca's and speech-dispatcher's settings of this run only, sound to nowhere.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
cp -r /etc/speech-dispatcher "$work/speechd"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n' \
    >>"$work/speechd/speechd.conf"
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speechd.sock
export SPEECH_LOG=$work/speech.log PROGRAM=$program QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0

dbus-run-session -- bash -c '
    set -u
    source "'"$here"'/../../scripts/xvfb.sh"
    start_window_manager
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
    speech-dispatcher -s -t 0 -C "'"$work"'/speechd" -c unix_socket \
        -S "$XDG_RUNTIME_DIR/speechd.sock" >/dev/null 2>&1 & speech=$!
    sleep 1
    /usr/bin/python3 "'"$here"'/orca-speech.py" "$SPEECH_LOG" >/dev/null 2>&1 & orca=$!
    for _ in $(seq 120); do grep -q "Screen reader on" "$SPEECH_LOG" 2>/dev/null && break; sleep 0.5; done
    bash "'"$here"'/orca-result-driver.sh"; rc=$?
    kill $orca; sleep 1; kill -9 $orca 2>/dev/null
    kill $speech $bus $WM_PID 2>/dev/null
    exit $rc' 2> >(grep -v -e "fd limit" -e "Activating service" -e "Successfully activated" >&2)
