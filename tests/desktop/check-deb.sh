#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root with dpkg -x, checks the tree and the
# package's dependencies, and has lintian judge it: any error or warning fails.
# Usage: check-deb.sh BUILD_DIR APP_ID
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null
deb=$(ls "$scratch"/out/tamrel_*.deb)
dpkg -x "$deb" "$scratch/root"
bash "$here/check-tree.sh" "$scratch/root" /usr "$2"

depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-liberation2 libqt6svg6 libqt6widgets6; do
    case ", $depends," in
        *", $package"[\ ,]*) ;;
        *) echo "FAIL: Depends lacks $package: $depends" >&2; exit 1 ;;
    esac
done
if file "$scratch/root/usr/bin/tamrel" | grep -q 'not stripped'; then
    echo "FAIL: the packaged executable is not stripped" >&2
    exit 1
fi

report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "$report"
if echo "$report" | grep -qE '^[EW]: '; then
    echo "FAIL: lintian reports errors or warnings" >&2
    exit 1
fi
echo "package $(basename "$deb") is clean"
