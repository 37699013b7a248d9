# Sourced by the drivers that work the window while Orca listens (orca-result.sh runs them): what
# Orca said, in SPEECH_LOG, a line each.

# Sets a mark in the log: heard looks only at what was said after the last one.
mark() { echo "=== $1" >>"$SPEECH_LOG"; }
# Waits up to 60 s for a line after the last mark (or, with none, any line) that contains the text.
heard() {
    for _ in $(seq 600); do
        if sed -n '/^=== /h; /^=== /!H; ${x;p}' "$SPEECH_LOG" | grep -qF -- "$1"; then
            return 0
        fi
        sleep 0.1
    done
    echo "not spoken after '$(grep '^=== ' "$SPEECH_LOG" | tail -n1)': $1" >&2
    return 1
}
