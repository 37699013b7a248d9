#!/usr/bin/env python3
"""Writes the notices that the Windows build ships beside tamrel.exe: Qt's licence, then for each
third-party part built into the Qt libraries the program links statically (Core, Gui, Widgets
and the Windows platform plugin) its name, version, use, copyright and licence text, all read
from the Qt source tree's attribution files. Run it again when the Qt of the Windows build
changes (scripts/windows-qt.sh builds Debian's qt6-base):

    apt-get source qt6-base && python3 scripts/windows-notices.py qt6-base-*/ > data/windows/NOTICES.txt
"""
import json
import os
import sys

# The parts built into Qt Core, Qt Gui, Qt Widgets and the Windows platform plugin as
# scripts/windows-qt.sh configures them (no network, no OpenGL, no JPEG or GIF, bundled
# FreeType, HarfBuzz, libpng, PCRE2 and zlib).
PARTS = [
    "zlib", "libpng", "pcre2", "pcre2-sljit", "freetype", "freetype-zlib", "freetype-bdf",
    "freetype-pcf", "grayraster", "harfbuzz-ng", "doubleconversion", "md4c", "tinycbor",
    "easing", "blake2", "md4", "md5", "rfc6234", "sha1", "sha3_keccak", "sha3_endian", "siphash",
    "unicode-character-database", "unicode-cldr", "aglfn", "smooth-scaling-algorithm",
    "xserverhelper", "webgradients", "icc-sRGB-color-profile",
]


def attributions(root):
    found = {}
    for folder, _, files in os.walk(root):
        if "qt_attribution.json" in files:
            with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as f:
                data = json.loads(f.read(), strict=False)
            for entry in data if isinstance(data, list) else [data]:
                found[entry["Id"]] = (folder, entry)
    return found


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read().strip("\n")


def main():
    root = sys.argv[1]
    found = attributions(root)
    rule = "=" * 78
    out = [
        "Third-party software in Tamrel for Windows",
        "",
        "tamrel.exe contains the Qt libraries (Qt Core, Qt Gui, Qt Widgets and the Windows",
        "platform plugin) linked statically, and the parts of other projects that Qt builds into",
        "them. Each is listed below with its licence. Tamrel's own licence, and how to relink",
        "Tamrel with a changed Qt, are in LICENSE.txt.",
        "",
        rule,
        "Qt 6.4.2 (qtbase)",
        "Copyright (C) The Qt Company Ltd. and other contributors.",
        "Licence: GNU Lesser General Public License version 3 (LGPL-3.0-only), which builds on the",
        "GNU General Public License version 3; both texts follow.",
        "",
        read(os.path.join(root, "LICENSES", "LGPL-3.0-only.txt")),
        "",
        read(os.path.join(root, "LICENSES", "GPL-3.0-only.txt")),
    ]
    for part in PARTS:
        folder, entry = found[part]
        out += ["", rule, ("%s %s" % (entry["Name"], entry.get("Version", ""))).rstrip()]
        out.append(entry.get("QtUsage", "").strip())
        copyright = entry.get("Copyright", "").strip()
        if copyright:
            out.append(copyright)
        out.append("Licence: %s" % entry.get("License", entry.get("LicenseId", "")))
        licence = entry.get("LicenseFile", "")
        if licence:
            out += ["", read(os.path.join(folder, licence))]
    print("\n".join(out))


if __name__ == "__main__":
    main()
