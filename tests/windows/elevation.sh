#!/usr/bin/env bash
# Checks that the installer and the uninstaller ask Windows for administrator rights where they
# need them, with the whole command line, and that only the copy with the rights speaks and
# reports. Wine runs every program as an administrator: the tests' own build of the installer
# (standard-user-setup.exe, built beside the release's) runs as if it had none when
# TAMREL_TEST_STANDARD_USER=1, and the copy it starts elevated does not see that.
#  1. silent, for all users: status 4 and nothing installed;
#  2. by hand, for all users into a folder of its own: the copy started with the rights shows the
#     wizard, with /D='s folder on its folder page, and the first process shows nothing; cancelled,
#     both end with the copy's status, and nothing is installed;
#  3. the uninstaller of an installation for all users: silent, status 4 and nothing taken away;
#     by hand, the copy with the rights asks for the confirmation, and cancelled, nothing is taken
#     away.
# Usage: elevation.sh STANDARD_USER_SETUP.exe WINDOW_TEXT.exe   (WINEPREFIX: the prefix)
set -euo pipefail
installer=$(realpath "$1")
WINDOW_TEXT=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
fail() { echo "elevation: $*" >&2; exit 1; }
source "$here/wine-display.sh"
source "$here/command-line.sh"

drive=$WINEPREFIX/drive_c
machine_folder="$drive/Program Files/Tamrel"
tools_folder="$drive/Tools/Tamrel"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamrel'
version=$(x86_64-w64-mingw32-windres -i "$installer" -O rc 2>/dev/null |
    sed -n 's/.*VALUE "ProductVersion", "\([^"]*\)".*/\1/p')
nothing_installed() { [ ! -e "$machine_folder" ] && [ ! -e "$tools_folder" ]; }
# Presses KEY in the window shown last whose title holds TITLE ("Tamrel" and the version unless
# given). Usage: setup_key KEY [TITLE]
setup_key() {
    local window
    window=$(xdotool search --onlyvisible --name "${2:-Tamrel $version}" | tail -n1)
    [ -n "$window" ] || fail "no window titled «${2:-Tamrel $version}» to press $1 in"
    xdotool windowactivate --sync "$window" key "$1"
}
# How many of this prefix's processes run the program named (a file name, as a pattern): the
# first word of each one's command line, which may hold blanks (C:\Program Files\...).
running() {
    local pid count=0 program
    for pid in $(pgrep -u "$(id -u)" -f "[\\/]$1"); do
        program=$({ tr '\0' '\n' <"/proc/$pid/cmdline" | head -n1; } 2>/dev/null)
        [[ $program =~ [\\/]$1$ ]] || continue
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            count=$((count + 1))
    done
    echo $count
}
# Waits until COMMAND succeeds, at most a minute, and fails saying what it waited for.
# Usage: wait_until WHAT COMMAND...
wait_until() {
    local what=$1 end=$((SECONDS + 60))
    shift
    until "$@"; do
        [ $SECONDS -lt $end ] || fail "waited a minute for $what"
        sleep 0.1
    done
}
no_uninstaller() { [ "$(running 'Uninstall\.exe')$(running 'Un\.exe')" = 00 ]; }

nothing_installed || fail "Tamrel is installed before the test"

# --- 1. Silent -------------------------------------------------------------------------------
status=0
TAMREL_TEST_STANDARD_USER=1 wine "$installer" /S /AllUsers || status=$?
[ $status -eq 4 ] || fail "silent, for all users, without the rights: status $status, not 4"
nothing_installed || fail "silent, for all users, without the rights: something was installed"
echo "elevation: a silent install for all users without administrator rights ends with 4"

# --- 2. By hand, with /D= --------------------------------------------------------------------
start_wine_desktop
TAMREL_TEST_STANDARD_USER=1 wine "$installer" /AllUsers '/D=C:\Tools\Tamrel' &
first=$!
wait_for_text "License Agreement" || fail "the copy with the rights showed no wizard"
# The first setup waits, hidden, for the copy it started with the rights.
[ "$(running 'standard-user-setup\.exe')" -eq 2 ] ||
    fail "$(running 'standard-user-setup\.exe') setups run, not the first and its copy with the rights"
setup_key Return # «I Agree»; the scope was given, so the mode page is passed over
wait_for_text "Choose Install Location" || fail "no folder page"
shown_text | grep -qxF '  Edit: C:\Tools\Tamrel' ||
    fail "the folder page does not show /D='s folder: $(shown_text | grep Edit)"
setup_key Escape
wait_for_text "Are you sure you want to quit" || fail "no question on cancelling"
setup_key Return # «Yes»
status=0
wait "$first" || status=$?
[ $status -eq 1 ] || fail "the first setup ended with status $status, not the copy's 1 (cancelled)"
! shown_text | grep -q "administrator rights" || fail "a setup said it has no administrator rights"
stop_xvfb
wineserver -w
nothing_installed || fail "a cancelled install for all users installed something"
echo "elevation: by hand, the copy with administrator rights took the whole command line, and its"\
    "status was the first setup's"

# --- 3. The uninstaller of an installation for all users ------------------------------------
wine "$installer" /S /AllUsers || fail "the install for all users, with the rights, ended with $?"
[ -f "$machine_folder/tamrel.exe" ] || fail "nothing was installed for all users"
location='C:\Program Files\Tamrel'
status=0
TAMREL_TEST_STANDARD_USER=1 run_line "\"$location\\Uninstall.exe\" /S /LOG=C:\\tamrel.log" || status=$?
[ $status -eq 4 ] || fail "the silent uninstall for all users without the rights: status $status, not 4: $line_output"
grep -q '  status 4: ' "$WINEPREFIX/drive_c/tamrel.log" ||
    fail "the silent uninstall without the rights logged: $(cat "$WINEPREFIX/drive_c/tamrel.log")"
rm -f "$WINEPREFIX/drive_c/tamrel.log"
[ -f "$machine_folder/tamrel.exe" ] && wine reg query "$uninstall_key" >/dev/null 2>&1 ||
    fail "the silent uninstall for all users without the rights took something away"
start_wine_desktop
TAMREL_TEST_STANDARD_USER=1 wine "$machine_folder/Uninstall.exe" &
first=$!
wait_for_text "Click Uninstall to start the uninstallation" || fail "no confirmation page"
# The uninstaller started waits, hidden, for the one it started with the rights.
[ "$(running 'Uninstall\.exe')" -eq 2 ] ||
    fail "$(running 'Uninstall\.exe') uninstallers run, not the first and the one it started with the rights"
setup_key Escape "Tamrel Uninstall"
status=0
wait "$first" || status=$?
wait_until "the cancelled uninstallers to end" no_uninstaller
stop_xvfb
wineserver -w
[ -f "$machine_folder/tamrel.exe" ] && wine reg query "$uninstall_key" >/dev/null 2>&1 ||
    fail "the cancelled uninstall for all users took something away"
# Taken away with the rights, as the administrator does it.
run_line "\"$location\\Uninstall.exe\" /S" ||
    fail "the uninstall with the rights ended with $?: $line_output"
wait_until "the uninstaller's copy to take the folder away" test ! -e "$machine_folder"
wineserver -w
nothing_installed || fail "left after the uninstall for all users"
echo "elevation: the uninstaller of an installation for all users asks for the rights too"
