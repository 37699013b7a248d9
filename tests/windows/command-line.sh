# Sourced by the Windows checks that run a command line as an administrator or a deployment tool
# types it. WINEPREFIX: the prefix.

# What Wine's console wrote for the last line run: said when a line's status is not the one wanted.
line_output=

# Runs `wine cmd /c` with the command line given and returns its status. The console first leaves
# a mark; without it, Wine ran no console at all, and the line, which nothing has run, is run once
# more: twice, in many runs of the installer's table, a line ended with status 1, which the program
# never gives there, and not a word. Wine's console may also fail to start the program itself
# ("Application could not be started ... ShellExecuteEx failed: Internal error"), most often just
# after Wine's server has ended, before the program has run at all: then too it is started once
# more. Any other status is the program's own, and stands.
console_run() {
    local status out mark=$WINEPREFIX/drive_c/tamrel-line.mark
    # Into a file, not a pipe: Wine's server, when this starts it, would hold a pipe open.
    out=$(mktemp)
    for _ in 1 2; do
        rm -f "$mark"
        status=0
        wine cmd /c "echo started>C:\\tamrel-line.mark& $1" >"$out" 2>&1 || status=$?
        if [ ! -f "$mark" ]; then
            echo "Wine ran no console for «$1» (status $status); once more" >&2
        elif [ $status -ne 0 ] && grep -q 'ShellExecuteEx failed' "$out"; then
            echo "Wine's console could not start «$1»; once more" >&2
        else
            break
        fi
    done
    line_output=$(tr -d '\r' <"$out")
    rm -f "$out" "$mark"
    return $status
}

# Runs a command line exactly as written, quotes and all, as Windows hands it to the program;
# returns the program's status. Handed to Wine as arguments instead, quotes would come escaped,
# and an argument with a blank quoted whole: `"_?=C:\Program Files\Tamrel"` is not the uninstaller's
# _?=. ASCII only: Wine's console reads the line in its own code page.
run_line() {
    local drive=$WINEPREFIX/drive_c status=0
    printf '@%s\r\n' "$1" >"$drive/tamrel-line.bat"
    console_run 'C:\tamrel-line.bat' || status=$?
    rm -f "$drive/tamrel-line.bat"
    return $status
}
