#!/usr/bin/env bash
# Checks an installed Tamrel tree: the files are where the desktop entry and the AppStream data
# say they are, and the installed copies still validate.
# Usage: check-tree.sh ROOT PREFIX APP_ID   (files are looked for under ROOT/PREFIX)
set -euo pipefail
root=$1
prefix=$2
base=$root$prefix
id=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { [ -f "$base/$1" ] || fail "missing $prefix/$1"; }

desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
need "$desktop"
need "$metainfo"
need share/man/man1/tamrel.1.gz
need share/doc/tamrel/copyright
need share/doc/tamrel/changelog.gz

if [ -f "$base/$desktop" ]; then
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$base/$desktop")
    icon=$(sed -n 's/^Icon=//p' "$base/$desktop")
    [ -x "$base/bin/$exec_name" ] || fail "Exec=$exec_name is not an executable in $prefix/bin"
    [ -f "$base/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        fail "Icon=$icon has no scalable icon in the hicolor theme"
    [ "$icon" = "$id" ] || fail "the icon is not named after the application id"
    desktop-file-validate "$base/$desktop" || fail "installed desktop entry does not validate"
fi
if [ -f "$base/$metainfo" ]; then
    grep -q "<id>$id</id>" "$base/$metainfo" || fail "metainfo id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$base/$metainfo" ||
        fail "metainfo does not launch $id.desktop"
    appstreamcli validate --no-net "$base/$metainfo" >/dev/null ||
        fail "installed metainfo does not validate"
fi
for gz in share/man/man1/tamrel.1.gz share/doc/tamrel/changelog.gz; do
    [ ! -f "$base/$gz" ] || gzip -t "$base/$gz" || fail "$gz is not a valid gzip file"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "install tree under $base is complete"
