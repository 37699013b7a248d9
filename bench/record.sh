# Sourced by the benchmark scripts (after scripts/xvfb.sh, whose on_exit it uses): keeps what a
# benchmark prints, its errors too, in a file of its own under bench/results/NAME/, named by the
# day (a second run that day adds -2, and so on). The file starts with the date, the commit, the
# command and the machine (cores, processor, memory, system, load average), and ends with the
# load average and the status, so that figures taken on a busy machine are seen as such.
# Usage: record_results NAME COMMAND   (COMMAND: how the benchmark was run, as one string)
record_results() {
    local dir=bench/results/$1 day file n=2 commit
    day=$(date +%F)
    mkdir -p "$dir"
    file=$dir/$day.txt
    while [ -e "$file" ]; do
        file=$dir/$day-$n.txt
        n=$((n + 1))
    done
    commit=$(git rev-parse --short HEAD 2>/dev/null || echo "none")
    [ -z "$(git status --porcelain -- lists window bench ':!bench/results' 2>/dev/null)" ] ||
        commit="$commit, with uncommitted changes to lists/, window/ or bench/"
    echo "Recorded in $file" >&2
    exec > >(tee "$file") 2>&1
    echo "date:     $(date '+%F %T %Z')"
    echo "commit:   $commit"
    echo "command:  $2"
    echo "machine:  $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo |
        head -n1), $(awk '/MemTotal/ {printf "%.1f GB", $2 / 1048576}' /proc/meminfo)," \
        "$(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r)"
    echo "load:     $(cut -d' ' -f1-3 /proc/loadavg) at the start (1, 5 and 15 minutes)"
    echo
    on_exit 'record_end "$TAMREL_EXIT_STATUS"'
}

record_end() {
    echo
    echo "load:     $(cut -d' ' -f1-3 /proc/loadavg) at the end; status $1"
}
