#!/usr/bin/env bash
# What a screen-reader user hears: runs the program with the Orca screen reader on a private X
# server with a window manager and the accessibility bus, Orca's speech captured as text, and
# works the window with the keyboard and the mouse. The result line must be spoken after the
# intersection button is pressed by Space and by a click; a typing error's box and a paste's, with
# where its piece stood, read out; and a long paste's progress window and count spoken.
# With LATE set, the program starts first and Orca only once its window is shown, as a user turns
# the screen reader on with the program open: the focus moved by Tab must be spoken.
# Usage: [ELEMENTS=1000000] [LATE=1] orca-result.sh PROGRAM
#   (ELEMENTS: paste that many numbers first)
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v orca >/dev/null || ! command -v speech-dispatcher >/dev/null; then
    echo "orca and speech-dispatcher are not installed" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
export SPEECH_LOG=$work/speech.log PROGRAM=$program NO_AT_BRIDGE=0 HERE=$here WORK=$work

# The session of a desktop where a screen reader runs: the program's bridge turns on as Orca
# starts, as it does for a user.
A11Y_AS_FOUND=1 bash "$here/a11y-session.sh" bash -c '
    set -u
    source "$HERE/../../scripts/xvfb.sh"
    start_window_manager
    # Each waits for the one before: Orca for the speech server, the driver for Orca.
    speech-dispatcher -s -t 0 -C "$WORK/speechd" -c unix_socket \
        -S "$XDG_RUNTIME_DIR/speechd.sock" >/dev/null 2>&1 & speech=$!
    for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/speechd.sock" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/speechd.sock" ] || { echo "speech-dispatcher did not start" >&2; exit 1; }
    if [ -n "${LATE:-}" ]; then
        "$PROGRAM" & PROGRAM_PID=$!
        export PROGRAM_PID
        wait_for_window || exit 1
    fi
    /usr/bin/python3 "$HERE/orca-speech.py" "$SPEECH_LOG" >/dev/null 2>&1 & orca=$!
    for _ in $(seq 600); do grep -q "Screen reader on" "$SPEECH_LOG" 2>/dev/null && break; sleep 0.1; done
    grep -q "Screen reader on" "$SPEECH_LOG" 2>/dev/null || { echo "Orca did not start" >&2; exit 1; }
    if [ -n "${LATE:-}" ]; then
        bash "$HERE/orca-late-driver.sh"; rc=$?
        kill $PROGRAM_PID 2>/dev/null
    else
        bash "$HERE/orca-result-driver.sh"; rc=$?
    fi
    kill $orca
    for _ in $(seq 100); do kill -0 $orca 2>/dev/null || break; sleep 0.1; done
    kill -9 $orca 2>/dev/null
    kill $speech $WM_PID 2>/dev/null
    exit $rc'
