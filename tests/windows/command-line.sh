# Sourced by the Windows checks that run a command line as an administrator or a deployment tool
# types it. WINEPREFIX: the prefix.

# What Wine's console wrote for the last line run: said when a line's status is not the one wanted.
line_output=

# Runs `wine cmd /c` with its argument and returns the status. Wine's console now and then fails
# to start a program ("Application could not be started ... ShellExecuteEx failed: Internal
# error"), most often just after Wine's server has ended, before the program has run at all: then
# it is started once more. Any other status is the program's own, and stands.
console_run() {
    local status=0 out
    # Into a file, not a pipe: Wine's server, when this starts it, would hold a pipe open.
    out=$(mktemp)
    wine cmd /c "$1" >"$out" 2>&1 || status=$?
    if [ $status -ne 0 ] && grep -q 'ShellExecuteEx failed' "$out"; then
        echo "Wine's console could not start a program; once more" >&2
        status=0
        wine cmd /c "$1" >"$out" 2>&1 || status=$?
    fi
    line_output=$(tr -d '\r' <"$out")
    rm -f "$out"
    return $status
}

# Runs a command line exactly as written, quotes and all, as Windows hands it to the program;
# returns the program's status. Handed to Wine as arguments instead, quotes would come escaped,
# and an argument with a blank quoted whole: `"_?=C:\Program Files\Tamrel"` is not the uninstaller's
# _?=. ASCII only: Wine's console reads the line in its own code page.
# The line's batch file first leaves a mark. Without it, Wine did not run the console at all, and
# the line, which nothing has run, is run once more: twice, in many runs of the installer's table,
# a line ended with status 1, which the program never gives there, and not a word. A status with
# the mark is the program's own, and stands.
run_line() {
    local drive=$WINEPREFIX/drive_c status
    printf '@echo started>C:\\tamrel-line.mark\r\n@%s\r\n' "$1" >"$drive/tamrel-line.bat"
    for _ in 1 2; do
        rm -f "$drive/tamrel-line.mark"
        status=0
        console_run 'C:\tamrel-line.bat' || status=$?
        [ ! -f "$drive/tamrel-line.mark" ] || break
        echo "Wine ran no console for «$1» (status $status); once more" >&2
    done
    rm -f "$drive/tamrel-line.bat" "$drive/tamrel-line.mark"
    return $status
}
