#!/usr/bin/env python3
"""The notices of the third-party software in Tamrel for Windows, derived from what tamrel.exe
contains.

data/windows/NOTICES.txt is the catalogue: Qt's own licence, then every third-party part that
Debian's qt6-base can build into the Qt libraries the program links (Core, Gui, Widgets and the
Windows platform plugin), each with its name, version, use, copyright and licence, as Qt's
attribution files give them. It is written from the Qt source tree, again whenever the Qt of the
Windows build changes (scripts/windows-qt.sh builds Debian's qt6-base):

    apt-get source qt6-base && python3 scripts/windows-notices.py catalogue qt6-base-*/ \
        > data/windows/NOTICES.txt

The build writes the NOTICES.txt that ships beside tamrel.exe from it. What the program takes
code from is read from the linker's map: every library and object file linked in must be one that
LINKED below names, with the notice that covers it, or the build stops and says which. Then come
Qt's licence; those parts of other projects that Qt builds in and whose code or data the linked
program holds, told by a symbol or a text of each (the program's symbol table, before it is
stripped); the mingw-w64 runtime (with its number formatting, gdtoa, when the program holds it)
and winpthreads, with their licences from Debian's copyright file; GCC's runtime libraries, each
named as the map gives it, with the GCC Runtime Library Exception from the compiler's copyright
file; and NSIS, whose code the installer and the uninstaller are built on, with the compression
module that the installer's script chooses, from NSIS's copyright file:

    python3 scripts/windows-notices.py notices --catalogue CATALOGUE --program PROGRAM.exe \
        --nm NM --map PROGRAM.map --mingw-copyright FILE --mingw-version VERSION \
        --gcc-copyright FILE --gcc-version VERSION --nsis-copyright FILE \
        --nsis-version VERSION --installer-script installer.nsi > NOTICES.txt

The result is UTF-8 with one byte-order mark, at its start, and Windows line ends.
"""
import argparse
import json
import os
import re
import subprocess
import sys

RULE = "=" * 78

# The parts Qt may build in, by the attribution's Id, with what tells that the linked program
# holds them: a demangled symbol (sym) or a text among its bytes (text). The catalogue keeps them
# in this order.
PARTS = [
    ("zlib", "sym", r"\bz_inflateInit_\b|\bz_deflateInit_\b"),
    ("libpng", "sym", r"\bpng_create_read_struct\b"),
    ("pcre2", "sym", r"\bpcre2_compile_16\b"),
    ("pcre2-sljit", "sym", r"\bsljit_"),
    ("freetype", "sym", r"\bFT_Init_FreeType\b"),
    ("freetype-zlib", "sym", r"\bFT_Stream_OpenGzip\b"),
    ("freetype-bdf", "sym", r"\bbdf_"),
    ("freetype-pcf", "sym", r"\bpcf_"),
    ("grayraster", "sym", r"\bqt_ft_grays_raster\b"),
    ("harfbuzz-ng", "sym", r"\bhb_buffer_create\b"),
    ("doubleconversion", "sym", r"\bdouble_conversion::"),
    ("md4c", "sym", r"\bmd_parse\b"),
    ("tinycbor", "sym", r"\bQCborStream(Reader|Writer)::"),
    ("easing", "sym", r"\bQEasingCurve::"),
    ("blake2", "sym", r"\bblake2[bs]_compress\b"),
    ("md4", "sym", r"\bmd4_context\b"),
    ("md5", "sym", r"\bMD5Transform\b"),
    ("rfc6234", "sym", r"\bSHA384_H0\b|\bSHA256Input\b"),
    ("sha1", "sym", r"\bsha1ProcessChunk\b"),
    ("sha3_keccak", "sym", r"Keccak"),
    ("sha3_endian", "sym", r"Keccak"),
    ("siphash", "sym", r"\bsiphash\b"),
    ("unicode-character-database", "sym", r"\bQUnicodeTables::"),
    ("unicode-cldr", "sym", r"\bQLocaleData::"),
    ("aglfn", "sym", r"\bunicode_to_aglindex\b"),
    ("smooth-scaling-algorithm", "sym", r"\bqSmoothScaleImage\b"),
    ("xserverhelper", "sym", r"\bmiRegionOp\b|\bPolygonRegion\b"),
    ("webgradients", "sym", r"\bQGradient::QGradient\(QGradient::Preset\)"),
    ("icc-sRGB-color-profile", "text", "sRGB2014.icc"),
    ("mimetype-database", "sym", r"\bmimetype_database\b"),
]


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        # A byte-order mark belongs at the start of the whole file, not of a part of it.
        return f.read().replace("\ufeff", "").strip("\n")


def attributions(root):
    found = {}
    for folder, _, files in os.walk(root):
        if "qt_attribution.json" in files:
            with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as f:
                data = json.loads(f.read(), strict=False)
            for entry in data if isinstance(data, list) else [data]:
                found[entry["Id"]] = (folder, entry)
    return found


def catalogue(root):
    """Qt's licence, then a block for every part, headed 'Id: ...'."""
    found = attributions(root)
    out = [
        "Qt 6.4.2 (qtbase)",
        "Copyright (C) The Qt Company Ltd. and other contributors.",
        "Licence: GNU Lesser General Public License version 3 (LGPL-3.0-only), which builds on the",
        "GNU General Public License version 3; both texts follow.",
        "",
        read(os.path.join(root, "LICENSES", "LGPL-3.0-only.txt")),
        "",
        read(os.path.join(root, "LICENSES", "GPL-3.0-only.txt")),
    ]
    for part, _, _ in PARTS:
        if part not in found:
            continue
        folder, entry = found[part]
        out += ["", RULE, "Id: " + part,
                ("%s %s" % (entry["Name"], entry.get("Version", ""))).rstrip()]
        out.append(entry.get("QtUsage", "").strip())
        copyright = entry.get("Copyright", "").strip()
        if copyright:
            out.append(copyright)
        out.append("Licence: %s" % entry.get("License", entry.get("LicenseId", "")))
        licence = entry.get("LicenseFile", "")
        if licence:
            out += ["", read(os.path.join(folder, licence))]
    return "\n".join(out)


def blocks(text):
    """The catalogue's Qt block, and its parts by Id."""
    parts = text.split("\n" + RULE + "\n")
    qt = parts[0].strip("\n")
    by_id = {}
    for part in parts[1:]:
        first, _, rest = part.partition("\n")
        if first.startswith("Id: "):
            by_id[first[4:].strip()] = rest.strip("\n")
    return qt, by_id


def debian_licence(copyright_text, name):
    """The text of a licence paragraph of a Debian copyright file, or of the first Files
    paragraph that carries it whole."""
    lines = copyright_text.split("\n")
    for i, line in enumerate(lines):
        if line.strip() == "License: " + name and i + 1 < len(lines) and lines[i + 1].startswith(" "):
            body = []
            for following in lines[i + 1:]:
                if not following.startswith(" "):
                    break
                body.append("" if following.strip() == "." else following[1:])
            return "\n".join(body).strip("\n")
    raise SystemExit("no text of the %s licence in the copyright file" % name)


# What the program may take code from, as the linker's map names it (an archive, or an object file
# given to the linker), and the notice that covers it: tamrel (the program's own, none), qt,
# mingw-w64, winpthreads or gcc. Anything else in the map stops the build.
LINKED = [
    (r"liblists\.a|libwork\.a|libwindow\.a|libclipboard_transfer\.a", "tamrel"),
    (r"main\.cpp\.obj|mocs_compilation\.cpp\.obj|tamrel\.rc\.res", "tamrel"),
    (r"qrc_(icon_png|qt_conf)\.cpp\.obj", "tamrel"),
    # Qt's own Russian texts, built in as a resource.
    (r"qrc_qt_translation\.cpp\.obj", "qt"),
    (r"libQt6\w+\.a|libq\w+\.a|Q\w+Plugin_init\.cpp\.obj|qrc_\w+\.cpp\.obj", "qt"),
    (r"crt2\.o|libmingw32\.a|libmingwex\.a|libmsvcrt\.a|libmoldname\.a", "mingw-w64"),
    # Windows's own libraries, through the import libraries of the mingw-w64 runtime.
    (r"lib(advapi32|authz|comdlg32|d2d1|d3d11|d3d9|dwmapi|dwrite|dxgi|dxguid|gdi32|imm32|"
     r"kernel32|mpr|netapi32|ole32|oleaut32|runtimeobject|shcore|shell32|shlwapi|"
     r"synchronization|user32|userenv|uuid|uxtheme|version|winmm|winspool|ws2_32|wtsapi32)\.a",
     "mingw-w64"),
    (r"libpthread\.a|libwinpthread\.a", "winpthreads"),
    (r"crtbegin\.o|crtend\.o|libgcc\.a|libgcc_eh\.a|libstdc\+\+\.a|libssp\.a|"
     r"libssp_nonshared\.a", "gcc"),
]


def linked(map_text):
    """The archives the linker took members from and the object files it was given, by file
    name, each with the notice of LINKED that covers it."""
    names = set()
    section = map_text.split("\nAllocating common symbols", 1)[0]
    section = section.split("\nDiscarded input sections", 1)[0]
    if section.startswith("Archive member included"):
        for line in section.split("\n")[1:]:
            m = re.match(r"(\S+)\([^()]*\)$", line)
            if m:
                names.add(os.path.basename(m.group(1)))
    for line in map_text.split("\n"):
        m = re.match(r"LOAD (\S+\.(?:o|obj|res))$", line)
        if m:
            names.add(os.path.basename(m.group(1)))
    if not names:
        raise SystemExit("the linker's map names nothing linked: is it a map of GNU ld?")
    covered = {}
    for name in sorted(names):
        for pattern, notice in LINKED:
            if re.fullmatch(pattern, name):
                covered[name] = notice
                break
        else:
            raise SystemExit("tamrel.exe takes code from %s, which no notice covers: add it to "
                             "LINKED in scripts/windows-notices.py, with its notice" % name)
    return covered


# The toolchain's own runtimes that a program may hold, told by its symbols.
GDTOA = r"\b__gdtoa\b|\b__g_dfmt\b|\b__strtodg\b"
GDTOA_DAVID_GAY = r"\b__strtodnrp\b|\b__strtod\b"


# The runtimes of the mingw-w64 toolchain that a program may hold: each with its heading, what it
# is, its copyright and licence, and the licence paragraphs of mingw-w64's copyright file that give
# the licence's text; when: the notice of LINKED that brings it in, or a pattern of the program's
# symbols that tells it holds it; parts: what some of its files add, when the program holds them.
RUNTIMES = [
    {
        "when": ("linked", "mingw-w64"),
        "lines": [
            "mingw-w64 runtime {version} (Debian's mingw-w64)",
            "The start-up code and C runtime support of every program the mingw-w64 toolchain",
            "links, and the import libraries through which it calls Windows's own libraries.",
            "Copyright (c) 2009-2016 the mingw-w64 project. Parts of it are in the public domain.",
            "Licence: Zope Public License 2.1",
        ],
        "licences": ["ZPL-2.1"],
    },
    {
        "when": ("linked", "winpthreads"),
        "lines": [
            "winpthreads {version} (Debian's mingw-w64)",
            "POSIX threads for Windows, which the C++ library's threads are built on.",
            "Copyright (c) 2011-2016 the mingw-w64 project; pthread.h and pthread_compat.h",
            "Copyright (c) 2010 Lockless Inc.",
            "Licence: MIT (expat); BSD-3-Clause for pthread.h and pthread_compat.h",
        ],
        "licences": ["expat", "BSD-3-clause-Lockless"],
    },
    {
        "when": ("symbols", GDTOA),
        "name": "gdtoa",
        "lines": [
            "gdtoa in the mingw-w64 runtime {version} (Debian's mingw-w64)",
            "The conversion of floating-point numbers to and from text, and the formatting of the",
            "runtime's printf functions.",
            "Copyright (c) 1997-2001 Lucent Technologies",
            "Licence: Lucent (permissive, with a disclaimer)",
        ],
        "licences": ["Lucent"],
        "parts": [{
            "when": ("symbols", GDTOA_DAVID_GAY),
            "lines": [
                "Parts of it: Copyright (c) 2004, 2005 David M. Gay; 1998, 2000 Lucent Technologies",
            ],
            "licences": ["David-Gay"],
        }],
    },
]


def gcc_exception(copyright_text):
    """The GCC Runtime Library Exception, as the compiler's Debian copyright file gives it."""
    start = copyright_text.find("GCC RUNTIME LIBRARY EXCEPTION")
    end = copyright_text.find("No Weakening of GCC Copyleft.", start)
    if start < 0 or end < 0:
        raise SystemExit("no GCC Runtime Library Exception in the compiler's copyright file")
    paragraph_end = copyright_text.find("\n\n\n", end)
    return copyright_text[start:paragraph_end if paragraph_end > 0 else None].strip("\n")


def holds(program, nm, kind, pattern, symbols, texts):
    if kind == "sym":
        return re.search(pattern, symbols, re.M) is not None
    return pattern.encode() in texts


def copyright_field(copyright_text, files):
    """The Copyright field of the Files paragraph of a Debian copyright file, one holder a line."""
    m = re.search(r"^Files: %s\n((?: .*\n)*)Copyright: (.*\n(?: .*\n)*)" % re.escape(files),
                  copyright_text + "\n", re.M)
    if not m:
        raise SystemExit("no Files: %s paragraph in the copyright file" % files)
    return [line.strip() for line in m.group(2).split("\n") if line.strip()]


# The compression modules of NSIS, as its script chooses one, with the paragraph of NSIS's
# copyright file that covers it and the licence it is under there.
NSIS_COMPRESSORS = {
    "lzma": ("Source/7zip/*", "lzma-cpl-exception", "LZMA",
             "Common Public License version 1.0, with a special exception for the LZMA "
             "compression module"),
    "bzip2": ("Source/bzip2/*", "bzip2-libbzip-2010", "bzip2", "the bzip2 licence"),
}


def nsis(copyright_text, version, script):
    """The notice of NSIS: its code in the installer and the uninstaller, with its plug-ins and
    pictures, and the compression module the script chooses (zlib's is NSIS's own licence)."""
    m = re.search(r"^SetCompressor(?:\s+/\w+)*\s+(\w+)", script, re.M | re.I)
    compressor = m.group(1).lower() if m else "zlib"
    out = [
        "NSIS %s (Debian's nsis)" % version,
        "The code of the installer and of the uninstaller (Uninstall.exe) that its scripts are",
        "built into, its plug-ins and the pictures of its pages.",
        "Copyright: " + "\n  ".join(copyright_field(copyright_text, "*")),
        "Licence: zlib",
        "",
        debian_licence(copyright_text, "Zlib"),
    ]
    if compressor != "zlib":
        if compressor not in NSIS_COMPRESSORS:
            raise SystemExit("the installer is compressed with %s, which has no notice: add it to "
                             "NSIS_COMPRESSORS in scripts/windows-notices.py" % compressor)
        files, licence, name, said = NSIS_COMPRESSORS[compressor]
        out += [
            "",
            "The %s decompressor in them, NSIS's %s compression module." % (name, name),
            "Copyright: " + "\n  ".join(copyright_field(copyright_text, files)),
            "Licence: " + said,
            "",
            debian_licence(copyright_text, licence),
        ]
    return out


def notices(args):
    qt, by_id = blocks(read(args.catalogue))
    program = args.program
    covered = linked(read(args.map))
    symbols = subprocess.run([args.nm, "-C", program], check=True, capture_output=True,
                             text=True, errors="replace").stdout
    with open(program, "rb") as f:
        texts = f.read()
    copyright_text = read(args.mingw_copyright)
    mingw_version = args.mingw_version
    out = [
        "Third-party software in Tamrel for Windows",
        "",
        "tamrel.exe contains the Qt libraries (Qt Core, Qt Gui, Qt Widgets and the Windows",
        "platform plugin) linked statically, the parts of other projects that Qt builds into",
        "them and that the program holds, and the runtime of the mingw-w64 toolchain it was",
        "built with. The installer and the uninstaller (Uninstall.exe) are built with NSIS.",
        "Each is listed below with its licence. Tamrel's own licence, and how to relink Tamrel",
        "with a changed Qt, are in LICENSE.txt.",
        "",
        RULE,
        qt,
    ]
    held = []
    for part, kind, pattern in PARTS:
        if not holds(program, args.nm, kind, pattern, symbols, texts):
            continue
        if part not in by_id:
            raise SystemExit("tamrel.exe holds %s, for which the catalogue has no notice: write "
                             "it again from the Qt source (see the script's help)" % part)
        out += ["", RULE, by_id[part]]
        held.append(part)
    notices_linked = set(covered.values())

    def wanted(when):
        kind, what = when
        return what in notices_linked if kind == "linked" else re.search(what, symbols, re.M)

    for runtime in RUNTIMES:
        if not wanted(runtime["when"]):
            continue
        out += ["", RULE] + [line.format(version=mingw_version) for line in runtime["lines"]]
        for licence in runtime["licences"]:
            out += ["", debian_licence(copyright_text, licence)]
        for part in runtime.get("parts", []):
            if wanted(part["when"]):
                out += [""] + part["lines"]
                for licence in part["licences"]:
                    out += ["", debian_licence(copyright_text, licence)]
        if "name" in runtime:
            held.append(runtime["name"])
    gcc = sorted(name for name, notice in covered.items() if notice == "gcc")
    if gcc:
        out += ["", RULE] + [
            "GCC runtime libraries %s (Debian's gcc-mingw-w64): %s" % (args.gcc_version,
                                                                    ", ".join(gcc)),
            "The C++ standard library, the support for exceptions, for arithmetic and for the",
            "stack protector that the compiler's code calls, and its start and end code.",
            "Copyright (C) Free Software Foundation, Inc.",
            "Licence: GNU General Public License version 3 (its text is given with Qt's above),",
            "with the GCC Runtime Library Exception, version 3.1, which follows.",
            "",
            gcc_exception(read(args.gcc_copyright)),
        ]
        held.append("the GCC runtime libraries (%s)" % ", ".join(gcc))
    out += ["", RULE] + nsis(read(args.nsis_copyright), args.nsis_version,
                             read(args.installer_script))
    print("Notices written for: Qt, %s, the mingw-w64 runtime, winpthreads and NSIS"
          % ", ".join(held), file=sys.stderr)
    return "\n".join(out)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "catalogue":
        sys.stdout.write(catalogue(sys.argv[2]) + "\n")
    elif len(sys.argv) > 1 and sys.argv[1] == "notices":
        parser = argparse.ArgumentParser(prog="windows-notices.py notices", usage=__doc__)
        for name in ("catalogue", "program", "nm", "map", "mingw-copyright", "mingw-version",
                     "gcc-copyright", "gcc-version", "nsis-copyright", "nsis-version",
                     "installer-script"):
            parser.add_argument("--" + name, required=True)
        text = notices(parser.parse_args(sys.argv[2:])) + "\n"
        sys.stdout.buffer.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
