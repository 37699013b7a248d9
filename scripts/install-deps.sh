#!/usr/bin/env bash
# Installs the Debian 12 packages that Tamrel needs to build, test and run, leaving alone those
# that are already there. Further package names given as arguments are installed too.
set -euo pipefail

run_packages=(
    g++ cmake make                # toolchain
    qt6-base-dev                  # Qt 6 Widgets, Test, and the offscreen platform plugin
    libxcb1-dev libxcb-xfixes0-dev # reads the clipboard from the X server, told when its holder changes
    libqt6svg6                    # draws the program's SVG icon
    qt6-translations-l10n         # Qt's own texts (edit menus, standard buttons) in Russian
    fonts-liberation2             # a sans-serif face with Cyrillic glyphs for the window
    qt6-wayland                   # runs natively in a Wayland session
)
test_packages=(
    libgtest-dev                  # list model tests
    weston                        # a headless Wayland compositor for the window tests
    xvfb xauth x11-utils          # a real X server for the desktop tests and the screenshots
    dbus at-spi2-core python3-pyatspi # the accessibility bus, and a client of it for the tests
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox xdotool xclip # Orca, its speech
    desktop-file-utils appstream  # validating the desktop entry and the AppStream data
    dpkg-dev file lintian         # building and checking the Debian package
    valgrind clang-14 libclang-rt-14-dev # memcheck, sanitizers and libFuzzer
)
# The benchmarks (the bench preset): Google Benchmark, X11 for timing the window's start, and
# xclip to offer a clipboard from another program.
bench_packages=(
    "${run_packages[@]}" libbenchmark-dev libx11-dev xvfb xauth x11-utils xclip
)
# Qt for Windows, built from Debian's source with mingw-w64 (Debian's Qt supplies the host tools).
windows_qt_packages=(
    g++ cmake ninja-build qt6-base-dev dpkg-dev perl
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
)
# The program for Windows, its tests under Wine, and its installer.
windows_packages=(
    "${windows_qt_packages[@]}" googletest qt6-translations-l10n librsvg2-bin icoutils
    wine wine64 xvfb xauth x11-utils xdotool imagemagick openbox nsis zip
    xclip locales python3 # the installer's test: its licence page, in Russian, its registry
)

# Groups are named by options; any other argument is a package of its own. Without a group, what
# building and testing on Linux needs.
packages=()
groups=0
for argument in "$@"; do
    case $argument in
    --run) packages+=("${run_packages[@]}"); groups=1 ;;
    --bench) packages+=("${bench_packages[@]}"); groups=1 ;;
    --build-windows-qt) packages+=("${windows_qt_packages[@]}"); groups=1 ;;
    --windows) packages+=("${windows_packages[@]}"); groups=1 ;;
    *) packages+=("$argument") ;;
    esac
done
if [ $groups -eq 0 ]; then
    packages+=("${run_packages[@]}" "${test_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Tamrel needs these Debian packages, which are not installed:" >&2
    echo "    ${missing[*]}" >&2
    echo "Install them as root: apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
