# Sourced by the Windows checks that run a command line as an administrator or a deployment tool
# types it. WINEPREFIX: the prefix.

# Runs a command line exactly as written, quotes and all, as Windows hands it to the program;
# returns the program's status. Handed to Wine as arguments instead, quotes would come escaped,
# and an argument with a blank quoted whole: `"_?=C:\Program Files\Tamrel"` is not the uninstaller's
# _?=. ASCII only: Wine's console reads the line in its own code page.
run_line() {
    local drive=$WINEPREFIX/drive_c status=0
    printf '@%s\r\n' "$1" >"$drive/tamrel-line.bat"
    wine cmd /c 'C:\tamrel-line.bat' >/dev/null 2>&1 || status=$?
    rm -f "$drive/tamrel-line.bat"
    return $status
}
