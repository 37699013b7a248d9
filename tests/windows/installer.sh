#!/usr/bin/env bash
# Checks the Windows release under Wine, as its users and administrators meet it:
#  1. the program's version resource, manifest and header, read back with mingw's tools, and no
#     path of the machine it was built on among its bytes;
#  2. the installer in Russian on a Russian system, page by page, its licence page showing
#     Tamrel's licence, and the program started from its last page; then the uninstaller, page by
#     page;
#  3. a silent install for the current user: the files with their licence and notices, the
#     Start-menu shortcut, the uninstall entry with its values and types, the uninstaller's
#     version, a user's run of the installed program, and --version and an unknown argument
#     answered in message boxes; then a silent uninstall that leaves nothing;
#  4. a silent install for all users, and its uninstall, which also takes away the empty key an
#     earlier installer left; an install for one scope while the other has one, refused;
#  5. an install into a folder of the user's choice, with a blank and Cyrillic letters in its
#     name, upgraded in place by a second run that leaves nothing behind; then a table of command
#     lines (switches unknown or in conflict, /D= in each form not taken, /?, a file held open by
#     another program, files that cannot be written or put in place, the uninstaller by its path
#     and by the quiet uninstall command, a log asked for) with the status and the state each must
#     end with, and what the log says; by hand, an upgrade whose file cannot be written,
#     stopped or skipped; and an install beside another program's setup, which it does not wait
#     for;
#  6. with Tamrel running: a silent upgrade and a silent uninstall change nothing and say so by
#     their status; the uninstaller run by hand asks to close Tamrel and, once it is closed,
#     finishes; a reinstall right after an uninstall waits for it and installs whole; the
#     uninstallers' copies left in the temporary folder go with the next setup;
#  7. the refusal on a Windows older than 10.
# With TAMREL_SCREENSHOTS set to a folder, pictures of the installer's and the uninstaller's pages
# go there.
# Usage: installer.sh INSTALLER.exe PROGRAM.exe WINDOW_TEXT.exe   (WINEPREFIX: the prefix to
# install into; WINDOW_TEXT.exe: tests/windows/WindowText.cpp, built, with hold_file.exe,
# tests/windows/HoldFile.cpp, beside it)
set -euo pipefail
installer=$(realpath "$1")
program=$(realpath "$2")
WINDOW_TEXT=$(realpath "$3")
HOLD_FILE=$(dirname "$WINDOW_TEXT")/hold_file.exe
here=$(cd "$(dirname "$0")" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
# Wine reads and writes text in the locale's encoding: UTF-8, for the Cyrillic folder names.
export LC_ALL=C.UTF-8
fail() { echo "installer: $*" >&2; exit 1; }
source "$here/wine-display.sh"
source "$here/command-line.sh"
work=$(mktemp -d)
on_exit 'rm -rf "$work"'

drive=$WINEPREFIX/drive_c
user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
user_folder="$drive/users/$user/AppData/Local/Programs/Tamrel"
machine_folder="$drive/Program Files/Tamrel"
user_menu="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tamrel.lnk"
machine_menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tamrel.lnk"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamrel'
user_location='C:\users\'"$user"'\AppData\Local\Programs\Tamrel'
version=$(basename "$installer" | sed -n 's/^tamrel-\(.*\)-windows-x64\.exe$/\1/p')

# A value of a key as "TYPE DATA", the way `reg query` writes it, or nothing. Read from an
# export of the key, which keeps every character; `reg query` writes in the console's code page.
reg_value() {
    rm -f "$work/key.reg"
    wine reg export "$1" "$(winepath -w "$work/key.reg" 2>/dev/null)" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16LE -t UTF-8 "$work/key.reg" | tr -d '\r' | python3 -c '
import re, sys
name = sys.argv[1]
for line in sys.stdin:
    m = re.match(r"\"((?:[^\"\\]|\\.)*)\"=(.*)$", line.strip())
    if not m or m.group(1) != name:
        continue
    data = m.group(2)
    if data.startswith("dword:"):
        print("REG_DWORD 0x%x" % int(data[6:], 16))
    elif data.startswith("\""):
        print("REG_SZ " + re.sub(r"\\(.)", r"\1", data[1:-1]))
    else:
        print(data)
' "$2"
}
has_key() { wine reg query "$1" >/dev/null 2>&1; }
# The files a folder holds, one name a line, sorted.
listing() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
expected_files=$(printf '%s\n' LICENSE.txt NOTICES.txt Uninstall.exe tamrel.exe | sort)
# Waits until no uninstaller of Tamrel works any more: the one started returns once its work is
# done, and leaves a copy of itself (in a folder ~nsuTamrel*.tmp) to take its own file away.
# Only this test's own: the machine is shared, and another Wine prefix's uninstallers are not
# this test's to wait for.
uninstaller_works() {
    local pid
    for pid in $(pgrep -u "$(id -u)" -f '~nsu[^ ]*\.tmp'); do
        # (A process that ends meanwhile has no environment left to read.)
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            return 0
    done
    return 1
}
await_uninstaller() {
    # The copy may not show yet when the first one has returned: it is given a few seconds to.
    for _ in $(seq 30); do
        uninstaller_works && break
        sleep 0.1
    done
    for _ in $(seq 120); do
        uninstaller_works || return 0
        sleep 0.5
    done
    fail "an uninstaller still works after a minute"
}
# Runs the uninstaller of the installation in folder silently and waits until it is done; fails
# unless it ends with 0.
uninstall() {
    local status=0
    wine "$1/Uninstall.exe" /S || status=$?
    await_uninstaller
    wineserver -w
    [ $status -eq 0 ] || fail "the silent uninstall of $1 ended with status $status"
}

# What an earlier run that failed half way left in the prefix goes first.
for folder in "$user_folder" "$machine_folder" "$drive/Мои программы/Tamrel" "$drive/Tools/Tamrel"* \
    "$drive/Tamrel" "$drive/My Tools/Tamrel" "$drive/Kept/Tamrel"; do
    if [ -f "$folder/Uninstall.exe" ]; then
        wine "$folder/Uninstall.exe" /S || true
        await_uninstaller
        wineserver -w
    fi
    rm -rf "$folder"
done
rmdir "$drive/Мои программы" "$drive/Tools" "$drive/My Tools" "$drive/Kept" 2>/dev/null || true

# --- 1. The program's resources and header --------------------------------------------------
resources=$(x86_64-w64-mingw32-windres -i "$program" -O rc 2>/dev/null)
IFS=. read -r major minor patch <<<"$version"
grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$resources" || fail "no file version $version"
for value in '"CompanyName", "Tamrel developers"' '"FileDescription", "Tamrel"' \
    "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" '"ProductName", "Tamrel"' \
    '"OriginalFilename", "tamrel.exe"' '"LegalCopyright", "Copyright (c) 2026 Tamrel developers'; do
    grep -qF "VALUE $value" <<<"$resources" || fail "the version resource lacks $value"
done
manifest=$(wrestool -x --raw --type=24 --name=1 "$program")
for part in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>PerMonitorV2<' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true<' \
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8<'; do
    grep -qF "$part" <<<"$manifest" || fail "the manifest lacks $part"
done
header=$(x86_64-w64-mingw32-objdump -p "$program")
for field in MajorSubsystemVersion MajorOSystemVersion; do
    grep -qP "^$field\s+10$" <<<"$header" || fail "the header's $field is not 10"
done
# Where and by whom it was built is nowhere in it: neither the build's folders nor the Qt cache.
# (Read whole first: grep -q would stop reading early, and the writer's broken pipe, under
# pipefail, would make a found path look like none, and a long read fail at random.)
strings -a "$program" >"$work/strings.txt"
for path in "$HOME/" "${TAMREL_WINDOWS_QT:-/nonexistent}" "$(cd "$here/../.." && pwd)" build-windows; do
    if grep -qF -- "$path" "$work/strings.txt"; then
        fail "the program holds the build machine's path $path"
    fi
done
echo "installer: the program carries its version $version, its manifest and a Windows 10 header,"\
    "and no path of the machine it was built on"

# --- 2. The installer in Russian, page by page ----------------------------------------------
start_wine_desktop
localedef -i ru_RU -f UTF-8 "$work/ru_RU.UTF-8" 2>/dev/null || fail "no Russian locale to make"
# Each found by the Latin part of its title and told by its whole name.
LOCPATH=$work LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 wine "$installer" &
setup=$!
wait_for_window "Установка Tamrel $version" 60 "Tamrel $version" ||
    fail "no installer window titled «Установка Tamrel $version»"
window=$WINDOW
# Each page is told by its heading, and drawn before it is pictured.
page() {
    wait_for_text "$1" || fail "the installer did not come to its page «$1»"
    if [ -n "${TAMREL_SCREENSHOTS:-}" ]; then
        wait_for_new_picture "$window" >/dev/null && import -window "$window" \
            "$TAMREL_SCREENSHOTS/windows-installer-$2.png"
    fi
}
page "Лицензионное соглашение" licence
read -r X Y < <(client_origin "$window")
# The licence page shows Tamrel's licence: its text, copied from the page, is LICENSE.txt.
xdotool windowactivate --sync "$window" mousemove $((X + 250)) $((Y + 180)) click 1
xdotool key ctrl+a ctrl+c
for _ in $(seq 300); do
    timeout 5 xclip -selection clipboard -o 2>/dev/null | tr -d '\r' >"$work/page.txt"
    grep -q 'MIT licence' "$work/page.txt" && break
    sleep 0.2
done
grep -q 'MIT licence' "$work/page.txt" || fail "the licence page copied names no MIT licence"
next() { xdotool windowactivate --sync "$window" key "${@:-Return}"; }
next Tab Return # «Принимаю»
page "Для кого установить" mode
next # for the current user
page "Выбор папки установки" folder
next # «Установить»
page "Завершение работы мастера установки" finish
next # «Готово», with «Запустить Tamrel» ticked
wait_for_window Tamrel 60 || fail "the last page did not start Tamrel"
xdotool windowactivate --sync "$WINDOW" key alt+F4
wait "$setup" || fail "the installer ended with status $?"
wait_for_no_window Tamrel 60 || fail "Tamrel, started from the last page, did not close"
[ "$(listing "$user_folder")" = "$expected_files" ] || fail "the installer in Russian installed: $(listing "$user_folder")"
sed '1s/^\xEF\xBB\xBF//' "$user_folder/LICENSE.txt" | tr -d '\r' >"$work/licence.txt"
diff -q <(grep -v '^$' "$work/page.txt") <(grep -v '^$' "$work/licence.txt") >/dev/null ||
    fail "the licence page does not show LICENSE.txt: $(head -c 300 "$work/page.txt")"
# The uninstaller in Russian, page by page: what it takes away and from where, then its end.
LOCPATH=$work LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 wine "$user_folder/Uninstall.exe" &
setup=$!
wait_for_window "Удаление Tamrel" 60 Tamrel || fail "no uninstaller window titled «Удаление Tamrel»"
window=$WINDOW
page "Нажмите «Удалить», чтобы начать удаление" uninstall-confirm
shown_text | grep -qxF "  Edit: $user_location" ||
    fail "the uninstaller does not show its folder: $(shown_text | grep Edit)"
next # «Удалить»
page "Tamrel удалена с компьютера." uninstall-done
next # «Закрыть»
wait "$setup" || fail "the uninstaller in Russian ended with status $?"
# Its copy that takes Uninstall.exe away is a program of the desktop too: the desktop stays until
# it has ended.
await_uninstaller
wineserver -w
stop_xvfb
[ ! -e "$user_folder" ] || fail "left after the uninstaller in Russian: $(listing "$user_folder")"
echo "installer: in Russian, its licence page shows LICENSE.txt, its last page starts Tamrel, and"\
    "the uninstaller says what it takes away, from where, and that it has"

# --- 3. For the current user, silently ------------------------------------------------------
wine "$installer" /S || fail "the silent install ended with status $?"
[ "$(listing "$user_folder")" = "$expected_files" ] || fail "installed for the user: $(listing "$user_folder")"
[ -f "$user_menu" ] || fail "no Start-menu shortcut for the user"
! has_key "HKLM\\$uninstall_key" || fail "an install for the user wrote the machine's uninstall entry"
# UTF-8 with its byte-order mark, every line ended by CR LF.
for text in LICENSE.txt NOTICES.txt; do
    [ "$(head -c 3 "$user_folder/$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
        ! grep -q $'[^\r]$' <(tail -c +4 "$user_folder/$text" | sed -n '/./p') ||
        fail "$text is not UTF-8 with Windows line ends"
done
for part in 'MIT licence' 'GNU Lesser General Public License version 3' \
    "tamrel-$version-source.zip" 'scripts/windows-qt.sh' 'scripts/build-windows.sh' \
    'TAMREL_WINDOWS_QT' "Debian 12's qt6-base, version"; do
    grep -qF "$part" "$user_folder/LICENSE.txt" || fail "LICENSE.txt lacks «$part»"
done
# What the program holds is listed, and nothing else: Qt's Markdown reader and MIME database are
# not built in; the mingw-w64 runtime with its gdtoa, winpthreads and GCC's runtime libraries,
# its stack protector among them, are; and NSIS, with its LZMA decompressor, is the installer's
# and the uninstaller's own code.
for part in 'GNU LESSER GENERAL PUBLIC LICENSE' 'GNU GENERAL PUBLIC LICENSE' 'zlib' 'LibPNG' \
    'PCRE2' 'Freetype' 'HarfBuzz' 'Decimal-Binary Conversion' 'TinyCBOR' 'Unicode' \
    'mingw-w64 runtime' 'winpthreads' 'Zope Public License' 'libstdc++.a' 'libgcc.a' 'libssp.a' \
    'GCC RUNTIME LIBRARY EXCEPTION' 'gdtoa' 'Lucent Technologies' 'NSIS 3' 'The zlib License' \
    'LZMA compression module' 'UNDER THE TERMS OF THIS COMMON PUBLIC LICENSE'; do
    grep -qF "$part" "$user_folder/NOTICES.txt" || fail "NOTICES.txt lacks «$part»"
done
for part in 'MD4C' 'shared-mime-info'; do
    ! grep -qF "$part" "$user_folder/NOTICES.txt" || fail "NOTICES.txt lists $part, which is not built in"
done
for text in LICENSE.txt NOTICES.txt; do
    [ "$(grep -c $'\xEF\xBB\xBF' "$user_folder/$text")" = 1 ] ||
        fail "$text has a byte-order mark elsewhere than at its start"
done
[ -z "$(strings -a "$user_folder/tamrel.exe" "$installer" | grep -i 'tamrel\.org')" ] ||
    fail "the release names a home page the project does not have"
has_version() {
    x86_64-w64-mingw32-windres -i "$1" -O rc >"$work/uninstaller.rc" 2>/dev/null &&
        grep -qF "\"ProductVersion\", \"$version\"" "$work/uninstaller.rc"
}
has_version "$user_folder/Uninstall.exe" || fail "the uninstaller has no version resource"
key="HKCU\\$uninstall_key"
location='C:\users\'"$user"'\AppData\Local\Programs\Tamrel'
check_value() {
    [ "$(reg_value "$1" "$2")" = "$3" ] || fail "$1 $2 is «$(reg_value "$1" "$2")», not «$3»"
}
check_value "$key" DisplayName "REG_SZ Tamrel"
check_value "$key" DisplayVersion "REG_SZ $version"
check_value "$key" Publisher "REG_SZ Tamrel developers"
check_value "$key" InstallLocation "REG_SZ $location"
check_value "$key" DisplayIcon "REG_SZ $location\\tamrel.exe"
check_value "$key" UninstallString "REG_SZ \"$location\\Uninstall.exe\""
check_value "$key" QuietUninstallString "REG_SZ \"$location\\Uninstall.exe\" /S"
check_value "$key" NoModify "REG_DWORD 0x1"
check_value "$key" NoRepair "REG_DWORD 0x1"
# No home page is given: the entry names none.
[ -z "$(reg_value "$key" URLInfoAbout)" ] || fail "the entry names a home page: $(reg_value "$key" URLInfoAbout)"
size=$(reg_value "$key" EstimatedSize)
[[ $size == "REG_DWORD 0x"* ]] || fail "EstimatedSize is «$size», not a DWORD"
kib=$(($(du -sk "$user_folder" | cut -f1)))
(($(printf '%d' "${size#REG_DWORD }") * 10 >= kib * 9)) || fail "EstimatedSize $size for $kib KiB"

(cd "$drive" && bash "$here/user-run.sh" "C:\\users\\$user\\AppData\\Local\\Programs\\Tamrel\\tamrel.exe") \
    >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "the user's run failed"; }

# The command line: with no console on Windows, the program answers in a message box titled
# tamrel, then ends with status 0 for --version and 2 for what it does not take.
start_wine_desktop
for case in "--version 0" "--bogus 2"; do
    read -r argument want <<<"$case"
    wine "$user_folder/tamrel.exe" "$argument" &
    asked=$!
    wait_for_window tamrel 60 || fail "tamrel.exe $argument showed no message box"
    xdotool windowactivate --sync "$WINDOW" key Return
    status=0
    wait "$asked" || status=$?
    [ $status -eq "$want" ] || fail "tamrel.exe $argument ended with status $status, not $want"
done
stop_xvfb
wineserver -w

uninstall "$user_folder"
[ ! -e "$user_folder" ] || fail "left after uninstalling for the user: $(listing "$user_folder")"
[ ! -e "$user_menu" ] || fail "the user's Start-menu shortcut is left"
! has_key "$key" || fail "the user's uninstall entry is left"
echo "installer: installed for the user, run, its command line answered in message boxes, and"\
    "uninstalled"

# --- 4. For all users, silently -------------------------------------------------------------
wine reg add 'HKLM\Software\Tamrel developers' /f >/dev/null 2>&1
wine "$installer" /S /AllUsers || fail "the silent install for all users ended with status $?"
[ "$(listing "$machine_folder")" = "$expected_files" ] || fail "installed for all users: $(listing "$machine_folder")"
[ -f "$machine_menu" ] || fail "no Start-menu shortcut for all users"
[ ! -e "$user_folder" ] || fail "an install for all users wrote the user's folder"
! has_key "HKCU\\$uninstall_key" || fail "an install for all users wrote the user's entry"
check_value "HKLM\\$uninstall_key" InstallLocation 'REG_SZ C:\Program Files\Tamrel'
check_value "HKLM\\$uninstall_key" NoModify "REG_DWORD 0x1"
uninstall "$machine_folder"
[ ! -e "$machine_folder" ] || fail "left after uninstalling for all users: $(listing "$machine_folder")"
[ ! -e "$machine_menu" ] || fail "the all-users Start-menu shortcut is left"
! has_key "HKLM\\$uninstall_key" || fail "the machine's uninstall entry is left"
! has_key 'HKLM\Software\Tamrel developers' || fail "the empty key of an earlier installer is left"
echo "installer: installed for all users and uninstalled, leaving nothing"

# One scope at a time: with an installation for the current user, one for all users is refused
# when silent (interactively, it offers to replace it), and changes nothing.
wine "$installer" /S || fail "the silent install ended with status $?"
status=0
wine "$installer" /S /AllUsers || status=$?
[ $status -eq 5 ] || fail "an install for all users beside the user's ended with status $status, not 5"
[ ! -e "$machine_folder" ] || fail "an install for all users beside the user's wrote Program Files"
[ "$(listing "$user_folder")" = "$expected_files" ] || fail "the user's installation changed: $(listing "$user_folder")"
uninstall "$user_folder"
echo "installer: an install for all users beside the user's is refused, with status 5"

# --- 5. A folder of the user's choice, upgraded in place -------------------------------------
custom='C:\Мои программы\Tamrel'
custom_folder="$drive/Мои программы/Tamrel"
# As an administrator types it in a console: /D= comes last, its folder unquoted. Started by
# Wine directly, an argument with a blank would be quoted, which the installer does not take.
console_run "$(winepath -w "$installer" 2>/dev/null) /S /D=$custom" ||
    fail "the install into $custom failed: $line_output"
[ "$(listing "$custom_folder")" = "$expected_files" ] || fail "installed into $custom: $(listing "$custom_folder")"
wine "$installer" /S || fail "the second run ended with status $?"
[ "$(listing "$custom_folder")" = "$expected_files" ] || fail "upgraded: $(listing "$custom_folder")"
[ ! -e "$user_folder" ] || fail "the second run installed into the default folder too"
check_value "HKCU\\$uninstall_key" InstallLocation "REG_SZ $custom"
uninstall "$custom_folder"
[ ! -e "$custom_folder" ] || fail "left after uninstalling from $custom: $(listing "$custom_folder")"
[ ! -e "$drive/Мои программы" ] || fail "the uninstall left the folder it made: C:\Мои программы"
! has_key "HKCU\\$uninstall_key" || fail "the uninstall entry is left after the upgrade's uninstall"
echo "installer: upgraded in place in «$custom», nothing left behind"

# --- 5b. Command lines and their statuses -----------------------------------------------------
# Each command line as an administrator or a deployment tool types it, with the state it starts
# from and the status and state it must end with. What is refused changes nothing.
#   state:   none       nothing installed
#            user       installed for the user, in the default folder
#            held       as user, with LICENSE.txt held open by another program, sharing nothing
#            staging    as user, with a folder standing where the new NOTICES.txt is written
#                       before it takes its name: the new files cannot all be written
#            aside      as user, with a folder standing where the old NOTICES.txt is moved aside:
#                       two old files are aside, and go back
#            blocked    nothing installed, C:\Tools\Tamrel holding a folder where the new
#                       NOTICES.txt is written
# (By hand, the upgrade of «staging» is checked after the table.)
#   after:   none, user (installed there, whole), or same (the installation byte for byte as before)
# SETUP stands for the installer, QUIET for the uninstall entry's QuietUninstallString, UNINSTALL
# for the installed uninstaller by its path, as an administrator writes it, USER for the folder of
# the installation for the user, LOGFILE for a log in a folder whose name has a blank, quoted.
# Columns are parted by «|».
statuses='
none    | SETUP /S /bogus                        | 6  | none
none    | SETUP /S /AllUsers /CurrentUser        | 6  | none
none    | SETUP /S /D="C:\My Tools\Tamrel"       | 6  | none
none    | SETUP /S "/D=C:\Tools\Tamrel"          | 6  | none
none    | SETUP /S /D=Tamrel                     | 6  | none
none    | SETUP /S /D=C:\                        | 6  | none
none    | SETUP /S /D=                           | 6  | none
none    | SETUP /S /D=C:\Tools\Tamrel /AllUsers  | 6  | none
none    | SETUP /S /?                            | 12 | none
none    | SETUP /s                               | 0  | user
none    | SETUP /s /bogus                        | 6  | none
none    | SETUP /S/AllUsers                      | 6  | none
none    | SETUP /STAB/CurrentUser                | 0  | user
none    | SETUP /S TAB/bogus                     | 6  | none
user    | SETUP /S /D=C:\Tools\Tamrel            | 7  | same
user    | UNINSTALL /S /bogus                    | 6  | same
user    | UNINSTALL /s /bogus                    | 6  | same
user    | UNINSTALL /S/bogus                     | 6  | same
user    | UNINSTALL /S /D=C:\Tools\Tamrel        | 6  | same
user    | UNINSTALL /S /?                        | 6  | same
user    | UNINSTALL /S                           | 0  | none
user    | UNINSTALL /s                           | 0  | none
user    | UNINSTALL /S _?=USER                   | 0  | none
held    | SETUP /S                               | 10 | same
held    | QUIET                                  | 10 | same
held    | UNINSTALL /S                           | 10 | same
newer   | SETUP /S                               | 13 | same
newer   | SETUP /S /AllowDowngrade               | 0  | user
heldexe | SETUP /S                               | 10 | same
heldexe | QUIET                                  | 10 | same
heldexe | UNINSTALL /S                           | 10 | same
staging | SETUP /S                               | 11 | same
aside   | SETUP /S                               | 11 | same
blocked | SETUP /S /D=C:\Tools\Tamrel            | 11 | none
leftover | QUIET                                 | 0  | none
heldleft | QUIET                                 | 11 | listed
heldleft | UNINSTALL /S                          | 11 | listed
user    | QUIET                                  | 0  | none
none    | SETUP /S /LOG=LOGFILE                  | 0  | user
none    | SETUP /S /bogus /LOG=LOGFILE           | 6  | none
newer   | SETUP /S /LOG=LOGFILE                  | 13 | same
held    | UNINSTALL /S /LOG=LOGFILE              | 10 | same
user    | QUIET /LOG=LOGFILE                     | 0  | none
none    | SETUP /S /LOG=C:\nowhere\tamrel.log    | 6  | none
'
# The installation as it stands: its files with their sums, its entry and its shortcut.
state_of() {
    (cd "$user_folder" 2>/dev/null && sha256sum -- * 2>/dev/null)
    reg_value "HKCU\\$uninstall_key" InstallLocation
    reg_value "HKCU\\$uninstall_key" QuietUninstallString
    if [ -f "$user_menu" ]; then echo shortcut; fi
}
# Starts PROGRAM (hold_file.exe, or a copy of it) holding the file at the Windows path PATH open,
# sharing nothing, and returns once it holds it; release_held ends it, which lets the file go.
hold() {
    rm -f "$work/hold.out"
    wine "$1" "$2" </dev/null >"$work/hold.out" 2>&1 &
    HELD=$!
    for _ in $(seq 600); do
        grep -q held "$work/hold.out" && return 0
        kill -0 $HELD 2>/dev/null || break
        sleep 0.1
    done
    fail "$2 could not be held: $(cat "$work/hold.out")"
}
release_held() {
    kill $HELD 2>/dev/null || true
    wait $HELD || true
}
setup_exe=$(winepath -w "$installer" 2>/dev/null)
while IFS='|' read -r before command want after; do
    [ -n "$before" ] || continue
    read -r before <<<"$before"
    read -r want <<<"$want"
    read -r after <<<"$after"
    command=$(sed 's/ *$//; s/^ *//' <<<"$command")
    case $before in
    user | held | heldexe | staging | aside | newer | leftover | heldleft)
        wine "$installer" /S || fail "the silent install ended with status $?"
        ;;
    esac
    if [ "$before" = leftover ] || [ "$before" = heldleft ]; then
        # As an upgrade put back leaves a new file that a virus scanner held open.
        cp "$user_folder/tamrel.exe" "$user_folder/tamrel.exe.new"
    fi
    if [ "$before" = newer ]; then
        # As a later version would have left it.
        wine reg add "HKCU\\$uninstall_key" /v DisplayVersion /d 99.0.0 /f >/dev/null 2>&1 ||
            fail "the installed version could not be set"
    fi
    blocker=
    case $before in
    held) hold "$HOLD_FILE" "$user_location\\LICENSE.txt" ;;
    heldexe) hold "$HOLD_FILE" "$user_location\\tamrel.exe" ;;
    heldleft) hold "$HOLD_FILE" "$user_location\\tamrel.exe.new" ;;
    staging) blocker=$user_folder/NOTICES.txt.new ;;
    aside) blocker=$user_folder/NOTICES.txt.old ;;
    blocked) blocker=$drive/Tools/Tamrel/NOTICES.txt.new ;;
    esac
    [ -z "$blocker" ] || mkdir -p "$blocker"
    state=$(state_of)
    line=$command
    line=${line/SETUP/$setup_exe}
    line=${line/QUIET/$(reg_value "HKCU\\$uninstall_key" QuietUninstallString | sed 's/^REG_SZ //')}
    line=${line/UNINSTALL/$user_location\\Uninstall.exe}
    line=${line/USER/$user_location}
    line=${line/LOGFILE/\"C:\\Tamrel logs\\tamrel.log\"}
    log="$drive/Tamrel logs/tamrel.log"
    mkdir -p "$drive/Tamrel logs"
    rm -f "$log"
    line=${line//TAB/$'\t'}
    status=0
    run_line "$line" || status=$?
    # What is checked is the state the command returned with, before anything else runs.
    now=$(state_of)
    if [ "$before" = held ] || [ "$before" = heldexe ] || [ "$before" = heldleft ]; then
        release_held
    fi
    if [ -n "$blocker" ]; then
        rmdir "$blocker"
        # A folder the installer made, or found, holds nothing else.
        [ "$before" != blocked ] || rmdir "$drive/Tools/Tamrel" "$drive/Tools" 2>/dev/null ||
            fail "«$line» left in C:\\Tools\\Tamrel: $(listing "$drive/Tools/Tamrel")"
    fi
    [ $status -eq "$want" ] || fail "«$line» ended with status $status, not $want; Wine's console wrote: $line_output"
    # A log asked for says how the program was started and, once, the status it ended with.
    if [[ $command == *LOGFILE* ]]; then
        logged=$(tr -d '\r' <"$log" 2>/dev/null || true)
        [[ $(head -n1 <<<"$logged") == *"started as: "*"/LOG="* ]] &&
            [ "$(grep -cE '^[0-9-]+ [0-9:]+  status [0-9]+: ' <<<"$logged")" = 1 ] &&
            grep -qE "^[0-9-]+ [0-9:]+  status $want: " <<<"$logged" ||
            fail "«$line» logged: «$logged»"
    fi
    rm -rf "$drive/Tamrel logs"
    case $after in
    none)
        [ ! -e "$drive/Tools" ] && [ ! -e "$machine_folder" ] && [ ! -e "$user_folder/tamrel.exe" ] &&
            ! has_key "HKCU\\$uninstall_key" && [ ! -f "$user_menu" ] ||
            fail "«$line» left: $now"
        ;;
    listed)
        [ -n "$(reg_value "HKCU\\$uninstall_key" InstallLocation)" ] ||
            fail "«$line» left files but took the installation off the list"
        ;;
    user)
        [ "$(listing "$user_folder")" = "$expected_files" ] ||
            fail "«$line» installed: $(listing "$user_folder" 2>&1)"
        ;;
    same)
        [ "$now" = "$state" ] && [ ! -e "$drive/Tools" ] && [ ! -e "$machine_folder" ] ||
            fail "«$line» changed the installation: «$state» became «$now»"
        ;;
    esac
    if [ -f "$user_folder/Uninstall.exe" ]; then
        uninstall "$user_folder"
    fi
    await_uninstaller
    wineserver -w
    [ ! -e "$user_folder" ] || fail "«$line» left, once all had ended: $(listing "$user_folder")"
done <<<"$statuses"
echo "installer: every command line of the table ended with its status and state"

# Usage asked for silently is written where the script that asked reads it: its output.
status=0
run_line "$setup_exe /S /? >C:\tamrel-usage.txt" || status=$?
usage=$(tr -d '\r' <"$drive/tamrel-usage.txt" 2>/dev/null || true)
rm -f "$drive/tamrel-usage.txt"
[ $status -eq 12 ] || fail "«/S /?» into a file ended with status $status, not 12"
grep -q "^Usage: tamrel-$version-windows-x64.exe \[/S\]" <<<"$usage" ||
    fail "«/S /?» wrote no usage to its output: «$usage»"
echo "installer: the usage asked for silently goes to the installer's output, with status 12"

# Run by hand, the installer says why it refuses a command line, and shows its usage for /?: in a
# message box titled as the installer, whose OK ends it with the status of the table.
start_wine_desktop
for case in "6|/bogus|is not a switch of this program" "6|/D=Tamrel|The folder was not taken" \
    "6|/AllUsers /CurrentUser|were both given" "12|/?|Usage: tamrel-$version-windows-x64.exe [/S]"; do
    IFS='|' read -r want arguments text <<<"$case"
    # shellcheck disable=SC2086 # the switches, each an argument
    wine "$installer" $arguments &
    asked=$!
    wait_for_text "$text" || fail "«$arguments» by hand said nothing of «$text»"
    wait_for_window "Tamrel $version Setup" 60 || fail "«$arguments» by hand showed no message box"
    xdotool windowactivate --sync "$WINDOW" key Return
    status=0
    wait "$asked" || status=$?
    [ $status -eq "$want" ] || fail "«$arguments» by hand ended with status $status, not $want"
    [ ! -e "$user_folder" ] && [ ! -e "$machine_folder" ] || fail "«$arguments» by hand installed something"
done
stop_xvfb
wineserver -w
echo "installer: by hand, a command line refused says why, and /? shows the usage"

# By hand, an upgrade whose new file cannot be written asks whether to stop, try again or skip the
# file: stopped or skipped, it says that nothing was changed, ends with status 11, and leaves the
# old installation as it was.
wine "$installer" /S || fail "the silent install ended with status $?"
mkdir "$user_folder/NOTICES.txt.new"
start_wine_desktop
for choice in Abort Ignore; do
    state=$(state_of)
    wine "$installer" &
    asked=$!
    wait_for_text "License Agreement" || fail "the upgrade by hand showed no licence page"
    # The wizard, the one window shown (its title ends with a blank).
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "Tamrel $version Setup" |
        head -n1)" key Return # «I Agree»
    wait_for_text "Error opening file for writing" ||
        fail "the upgrade by hand asked nothing of the file it could not write"
    # The box's buttons: &Abort, &Retry, &Ignore.
    xdotool key "alt+${choice:0:1}"
    if [ $choice = Abort ]; then
        wait_for_text "Installation Aborted" || fail "stopped by hand, the upgrade showed no last page"
        xdotool key Return # «Cancel»
    fi
    wait_for_text "Nothing was changed" || fail "the upgrade by hand, on $choice, said nothing"
    xdotool key Return
    status=0
    wait "$asked" || status=$?
    [ $status -eq 11 ] || fail "the upgrade by hand, on $choice, ended with status $status, not 11"
    [ "$(state_of)" = "$state" ] ||
        fail "the upgrade by hand, on $choice, changed the installation: «$state» became «$(state_of)»"
done
stop_xvfb
wineserver -w
rmdir "$user_folder/NOTICES.txt.new"
uninstall "$user_folder"
[ ! -e "$user_folder" ] || fail "left after the upgrades by hand: $(listing "$user_folder")"
echo "installer: by hand, an upgrade whose file cannot be written, stopped or skipped, ends with"\
    "status 11 and the old installation as it was"

# The folder of /D= is stored as Windows names it: the same folder, written otherwise, is the same.
status=0
run_line "$setup_exe /S /D=C:\Tools\..\Tamrel" || status=$?
[ $status -eq 0 ] || fail "«/S /D=C:\Tools\..\Tamrel» ended with status $status, not 0"
stored=$(reg_value "HKCU\\$uninstall_key" InstallLocation)
[ "$stored" = 'REG_SZ C:\Tamrel' ] || fail "«/D=C:\Tools\..\Tamrel» stored «$stored»"
[ ! -e "$drive/Tools" ] || fail "«/D=C:\Tools\..\Tamrel» made C:\Tools"
status=0
run_line "$setup_exe /S /D="'C:\Tamrel\' || status=$?
[ $status -eq 0 ] || fail "«/S /D=C:\Tamrel\» over the installation in C:\Tamrel ended with status $status, not 0"
uninstall "$drive/Tamrel"
[ ! -e "$drive/Tamrel" ] || fail "left in C:\Tamrel: $(listing "$drive/Tamrel")"
echo "installer: /D= is stored and compared as the whole folder it names"

# The folders an installation made above its own go with it when they are left empty; one that
# was there before stays. Each taken away by the quiet uninstall, and its copy once it is done.
mkdir -p "$drive/Kept"
for folder in 'C:\My Tools\Tamrel' 'C:\Kept\Tamrel'; do
    status=0
    run_line "$setup_exe /S /D=$folder" || status=$?
    [ $status -eq 0 ] || fail "«/S /D=$folder» ended with status $status, not 0"
    status=0
    run_line "$(reg_value "HKCU\\$uninstall_key" QuietUninstallString | sed 's/^REG_SZ //')" ||
        status=$?
    [ $status -eq 0 ] || fail "the quiet uninstall of $folder ended with status $status, not 0"
    await_uninstaller
    wineserver -w
done
[ ! -e "$drive/My Tools" ] || fail "the uninstall left the folder it made: C:\My Tools"
[ -d "$drive/Kept" ] && [ ! -e "$drive/Kept/Tamrel" ] ||
    fail "the uninstall took away a folder it found, or left its own in it"
rmdir "$drive/Kept"
echo "installer: the folders an installation made go with it, and those it found stay"

# Another setup of Tamrel at work (here, one waiting on its first page): a silent one waits for it
# a minute, then ends with 1618, the status on which deployment tools try again later. Read from
# the console's ERRORLEVEL: a status over 255 reaches a Unix shell cut to its last byte.
start_wine_desktop
wine "$installer" &
first=$!
wait_for_text "License Agreement" || fail "the first setup showed no licence page"
printf '@"%s" /S\r\n@echo %%ERRORLEVEL%%>C:\\tamrel-status.txt\r\n' "$setup_exe" >"$drive/tamrel-second.bat"
console_run 'C:\tamrel-second.bat' || true
second_status=$(tr -d '\r\n ' <"$drive/tamrel-status.txt" 2>/dev/null || true)
rm -f "$drive/tamrel-second.bat" "$drive/tamrel-status.txt"
kill $first 2>/dev/null || true
wait $first 2>/dev/null || true
stop_xvfb
wineserver -k 2>/dev/null || true
wineserver -w
[ "$second_status" = 1618 ] || fail "a silent setup beside another one ended with «$second_status», not 1618"
[ ! -e "$user_folder" ] || fail "a silent setup beside another one installed: $(listing "$user_folder")"
echo "installer: a silent setup beside another one of Tamrel ends with 1618 after a minute"

# Another program's setup, such as its uninstaller's copy left open in a folder ~nsu*.tmp of the
# temporary folder, is none of Tamrel's: an install beside it neither waits for it nor fails.
temp_folder=$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')
other="$(winepath -u "$temp_folder" 2>/dev/null)/~nsu7.tmp"
mkdir -p "$other"
cp "$HOLD_FILE" "$other/Un.exe"
echo 'a file of its own' >"$other/its-file.txt"
hold "$other/Un.exe" "$temp_folder\~nsu7.tmp\its-file.txt"
started=$SECONDS
status=0
wine "$installer" /S || status=$?
took=$((SECONDS - started))
release_held
rm -rf "$other"
[ $status -eq 0 ] || fail "an install beside another program's setup ended with status $status"
[ "$(listing "$user_folder")" = "$expected_files" ] || fail "installed beside another program's setup: $(listing "$user_folder")"
((took < 30)) || fail "an install beside another program's setup took $took s: it waited for it"
uninstall "$user_folder"
echo "installer: another program's setup does not hold Tamrel's"

# --- 6. With Tamrel running -------------------------------------------------------------------
wine "$installer" /S || fail "the silent install ended with status $?"
# The installed program stands for an older build: its bytes differ from the new one's.
printf 'an older build' >>"$user_folder/tamrel.exe"
older=$(sha256sum <"$user_folder/tamrel.exe")
start_wine_desktop
wine "$user_folder/tamrel.exe" &
running=$!
wait_for_window Tamrel 60 || fail "the installed program showed no window"
main=$WINDOW
whole() {
    local files location
    files=$(listing "$user_folder")
    location=$(reg_value "HKCU\\$uninstall_key" InstallLocation)
    [ "$files" = "$expected_files" ] && [ "$(sha256sum <"$user_folder/tamrel.exe")" = "$older" ] &&
        [ -f "$user_menu" ] && [ -n "$location" ] && return 0
    echo "installer: the installation now: files «$(tr '\n' ' ' <<<"$files")»," \
        "tamrel.exe $([ "$(sha256sum <"$user_folder/tamrel.exe")" = "$older" ] && echo as it was ||
            echo changed), shortcut $([ -f "$user_menu" ] && echo there || echo gone)," \
        "InstallLocation «$location»" >&2
    return 1
}
status=0
wine "$installer" /S || status=$?
[ $status -eq 3 ] || fail "a silent upgrade over a running Tamrel ended with status $status, not 3"
whole || fail "a silent upgrade over a running Tamrel changed the installation"
# The uninstaller returns the status of its work however it is written: by its path, as
# administrators write it, and as the uninstall entry gives it.
for line in "$user_location\\Uninstall.exe /S" \
    "$(reg_value "HKCU\\$uninstall_key" QuietUninstallString | sed 's/^REG_SZ //')"; do
    status=0
    run_line "$line" || status=$?
    await_uninstaller
    [ $status -eq 3 ] || fail "«$line» under a running Tamrel ended with status $status, not 3: $line_output"
    whole || fail "«$line» under a running Tamrel changed the installation"
done
echo "installer: with Tamrel running, a silent upgrade and a silent uninstall, written either way,"\
    "end with status 3 and change nothing"
# By hand, the uninstaller asks for Tamrel to be closed, and finishes once it is.
wine "$user_folder/Uninstall.exe" &
wait_for_text "Close it, then choose Retry" || fail "the uninstaller asked nothing while Tamrel ran"
whole || fail "the uninstaller changed the installation before Tamrel was closed"
xdotool windowactivate --sync "$main" key alt+F4
wait "$running" || true
# The window of the uninstaller shown last: its question, then its pages.
uninstaller_key() {
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name 'Uninstall' | tail -n1)" \
        key "$1"
}
uninstaller_key Return # «Retry»
wait_for_text "Click Uninstall to start the uninstallation" || fail "no confirmation page"
uninstaller_key Return # «Uninstall»
wait_for_text "Uninstall was completed successfully" || fail "no last page"
uninstaller_key Return # «Close»
await_uninstaller
wineserver -w
[ ! -e "$user_folder" ] || fail "left after uninstalling once Tamrel was closed: $(listing "$user_folder")"
! has_key "HKCU\\$uninstall_key" || fail "the uninstall entry is left once Tamrel was closed"
stop_xvfb
echo "installer: by hand, the uninstaller asked to close Tamrel and, once it was, finished"

# A reinstall right after an uninstall waits for the uninstaller, and installs whole.
wine "$installer" /S || fail "the silent install ended with status $?"
wine "$user_folder/Uninstall.exe" /S
wine "$installer" /S || fail "the reinstall right after an uninstall ended with status $?"
await_uninstaller
wineserver -w
[ "$(listing "$user_folder")" = "$expected_files" ] ||
    fail "reinstalled right after an uninstall: $(listing "$user_folder")"
has_version "$user_folder/Uninstall.exe" || fail "the reinstalled uninstaller has no version resource"
uninstall "$user_folder"
echo "installer: a reinstall right after an uninstall installed whole"

# Each uninstall leaves a copy of itself in the temporary folder, which cannot take its own running
# file away; the next setup takes the copies that have ended away, so that of all the uninstalls
# above only the last one's is left.
copies=$(find "$(winepath -u "$temp_folder" 2>/dev/null)" -maxdepth 1 -name '~nsuTamrel*.tmp' | wc -l)
[ "$copies" -le 1 ] || fail "$copies copies of the uninstaller are left in the temporary folder"
echo "installer: the uninstaller's copies in the temporary folder go with the next setup"

# --- 7. An older Windows -------------------------------------------------------------------
wine winecfg -v win7 >/dev/null 2>&1
status=0
wine "$installer" /S || status=$?
wine winecfg -v win10 >/dev/null 2>&1
[ $status -ne 0 ] || fail "the installer ran on Windows 7"
[ ! -e "$user_folder" ] || fail "the installer installed on Windows 7"
echo "installer: refused on Windows 7"
