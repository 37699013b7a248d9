#!/usr/bin/env bash
# Builds the smallest static Qt that Tamrel needs for 64-bit Windows, from Debian's own source of
# the Qt the machine has (so that host tools and target libraries are the same version), with
# mingw-w64, and prints the folder it is installed in. The build takes some four minutes on eight
# cores, and says how far it has come once a minute; it is kept in a cache outside the source
# tree, with its log, and reused while the Qt version, the options and the parts left out below
# and the toolchain file stay the same. A build that was stopped resumes where it stopped: its
# source and its half-built tree are kept beside the cache until it is whole. Two runs at once
# take turns.
#
#   TAMREL_CACHE  where the cache lives (default: ~/.cache/tamrel)
#   --cached      only says, by its status, whether the build is in the cache
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${TAMREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamrel}

if [ "${1:-}" != --cached ]; then
    bash "$root/scripts/install-deps.sh" --build-windows-qt >&2
fi

# What the program uses: Core, Gui, Widgets and Test, the Windows platform plugin, and the
# offscreen one for tests without a display. Everything else is left out: the modules and the
# dialogs and widgets the program never shows, and the rich-text readers and writers it never
# calls (its texts are plain); tablet events too, since Debian's source lacks the Wintab headers.
# FEATURE_opengl alone would leave dynamic GL on. Nor is the MIME database built in: the program
# names no MIME type, and the database is the largest part of Qt's data, under a licence of its own.
# A relocatable Qt compiles in no install prefix (the program's built-in qt.conf says where Qt's
# files are, which is nowhere).
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DFEATURE_relocatable=ON -DFEATURE_mimetype_database=OFF
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_wizard=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
)

# Nor are the parts that Qt's build makes for every system but nothing of Tamrel's links: the
# Direct2D and minimal platform plugins, and the device-discovery and framebuffer support libraries
# (which only the embedded Linux plugins use). Qt has no option for them, so their lines are taken
# out of its build files; the Direct2D feature itself stays on, since the Windows plugin's
# DirectWrite font engine rests on it.
left_out=(
    src/plugins/platforms/CMakeLists.txt:minimal
    src/plugins/platforms/CMakeLists.txt:direct2d
    src/platformsupport/CMakeLists.txt:devicediscovery
    src/platformsupport/CMakeLists.txt:fbconvenience
)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
# The cache is keyed by what shapes the libraries, and by nothing else in this script: how it
# reports or resumes may change without a rebuild.
key=$({
    printf '%s\n' "$version" "${options[@]}" "${left_out[@]}"
    cat "$root/cmake/mingw-w64.cmake"
} | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-mingw-static-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
elif [ "${1:-}" = --cached ]; then
    exit 1
fi

# One build of a key at a time; a second run waits for the first and then finds it cached (or
# resumes it, had the first been stopped).
mkdir -p "$cache"
exec 9>"$cache/qt-$key.lock"
if ! flock -n 9; then
    echo "Another build of Qt for Windows is under way; waiting for it." >&2
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/work-$key
log=$work/build.log
if [ -f "$work/.configured" ]; then
    echo "Resuming the build of Qt $upstream for Windows into $prefix (log: $log)." >&2
    echo "--- resumed $(date -u '+%Y-%m-%d %H:%M:%S UTC')" >>"$log"
else
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    echo "Building Qt $upstream for Windows into $prefix (log: $log); this takes a while." >&2

    # The source comes from the archives the machine installs from, read through an apt
    # configuration of this script's own, so that the machine's own is left as it is.
    apt=$work/apt
    mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list"
    fi
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] && sed 's/^Types:.*$/Types: deb-src/' "$file" >"$apt/parts/$(basename "$file")"
    done
    for file in /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$file" >"$apt/parts/$(basename "$file")"
    done
    apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
    apt-get "${apt_options[@]}" -q update >>"$log" 2>&1
    (cd "$work" && apt-get "${apt_options[@]}" -q source "qt6-base=$version" >>"$log" 2>&1)
    source=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    for entry in "${left_out[@]}"; do
        file=$source/${entry%%:*} pattern="^ *add_subdirectory(${entry#*:})\$"
        grep -q "$pattern" "$file" || {
            echo "$file builds no ${entry#*:} any more; the parts left out need a look." >&2
            exit 1
        }
        sed -i "/$pattern/d" "$file"
    done

    # The libraries say nothing of the machine they were built on: source and build paths are
    # mapped to neutral names.
    cmake -S "$source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$source=qtbase -ffile-prefix-map=$work/build=qtbase-build" \
        -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$source=qtbase -ffile-prefix-map=$work/build=qtbase-build" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >>"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; exit 1; }
    touch "$work/.configured"
fi

started=$(date +%s)
# Niced, so that work beside it (the Linux tests, when the test command builds Qt meanwhile)
# keeps its pace; ninja's "[done/all]" lines in the log say how far it has come. Stopped, ninja
# removes what it had half written, and the next run builds on from there.
nice -n 15 cmake --build "$work/build" -j"$(nproc)" >>"$log" 2>&1 &
build=$!
trap 'pkill -TERM -P $build 2>/dev/null; kill $build 2>/dev/null; wait $build 2>/dev/null; exit 143' TERM INT
while kill -0 $build 2>/dev/null; do
    for _ in $(seq 60); do
        kill -0 $build 2>/dev/null || break
        sleep 1
    done
    steps=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n1 | tr -d '[]')
    elapsed=$(($(date +%s) - started))
    steps=${steps:-0/?}
    printf 'Qt for Windows: %s steps of %s after %d min %02d s\n' "${steps%/*}" "${steps#*/}" \
        $((elapsed / 60)) $((elapsed % 60)) >&2
done
wait $build || { tail -n 40 "$log" >&2; exit 1; }
trap - TERM INT
cmake --install "$work/build" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
echo "Qt built in $(($(date +%s) - started)) s" >&2
mv "$log" "$prefix/build.log"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
