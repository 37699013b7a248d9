#!/usr/bin/env bash
# Runs a test program of the Windows build under Wine, as ctest runs one of the Linux build: the
# same arguments, the environment that matters, the output on the console and the exit status.
#  - Wine drops the caller's QT_* variables and imports WINEQT_* as QT_*: they are passed so.
#  - QTest's console output is lost under Wine; a QTest program writes to a file, shown after.
# WINEPREFIX, when not set, is the build tree's own prefix beside the program.
# Usage: wine-run.sh PROGRAM.exe [ARG...]
set -uo pipefail
program=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX
    WINEPREFIX=$(cd "$(dirname "$program")" && while [ ! -d wine ] && [ "$PWD" != / ]; do cd ..; done && echo "$PWD/wine")
fi
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_')

case $(basename "$program") in
*Test.exe)
    log=$(mktemp)
    wine "$program" "$@" -o "$log,txt"
    status=$?
    cat "$log"
    rm -f "$log"
    exit $status
    ;;
*)
    exec wine "$program" "$@"
    ;;
esac
