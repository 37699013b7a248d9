#!/usr/bin/env bash
# The program's command line as a user meets it in a terminal, with no display: --help and
# --version print to the output stream and end with status 0; an argument the program does not
# take is named on the error stream, with status 2, and nothing on the output stream.
# Usage: command-line.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
failed=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
check() {
    local want_status=$1 want_out=$2 want_err=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out" 2>"$err"
    local status=$?
    if [ $status -ne "$want_status" ] || { [ -n "$want_out" ] && ! grep -qF -- "$want_out" "$out"; } ||
        { [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$err"; }; then
        echo "tamrel $*: status $status, output:" >&2
        cat "$out" "$err" >&2
        failed=1
    fi
}
check 0 "tamrel $version" "" --version
check 0 "Использование: tamrel" "" --help
check 2 "" "tamrel: неизвестный параметр «--bogus»" --bogus
check 2 "" "tamrel: неизвестный параметр «numbers.txt»" numbers.txt
# A complaint leaves the output stream empty, for scripts that read it.
if [ -s "$out" ]; then
    echo "the complaint wrote to the output stream" >&2
    failed=1
fi
[ $failed -eq 0 ] && echo "the command line is answered without a display"
exit $failed
