#!/usr/bin/env bash
# Installs the Windows installer silently under Wine, checks the program and its Start-menu
# shortcut, works the installed program as a user would, and uninstalls it silently.
# Usage: installer.sh INSTALLER.exe   (WINEPREFIX: the prefix to install into)
set -euo pipefail
installer=$1
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
fail() { echo "installer: $*" >&2; exit 1; }

wine "$installer" /S || fail "the installer ended with status $?"
drive=$WINEPREFIX/drive_c
target="$drive/Program Files/Tamrel"
[ -f "$target/tamrel.exe" ] || fail "tamrel.exe not installed in $target"
shortcut=$(find "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs" -iname 'Tamrel.lnk' |
    head -n1)
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
[ -f "$target/Uninstall.exe" ] || fail "no uninstaller"

# The uninstaller copies itself away and works from there, so it is waited for; it runs whatever
# happens, so that the next install starts from a prefix without Tamrel.
uninstall() {
    wine "$target/Uninstall.exe" /S
    for _ in $(seq 60); do
        [ -f "$target/tamrel.exe" ] || break
        sleep 0.5
    done
}
trap uninstall EXIT
bash "$here/user-run.sh" "$target/tamrel.exe"

trap - EXIT
uninstall
[ ! -f "$target/tamrel.exe" ] || fail "tamrel.exe left after uninstalling"
[ ! -f "$shortcut" ] || fail "the Start-menu shortcut left after uninstalling"
rm -rf "$target"
echo "installer: installed, run and uninstalled silently"
