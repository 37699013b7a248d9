#!/usr/bin/env python3
"""What the Windows notices are written from: the libraries the linker's map names, each covered
by a notice or the build stopped, and NSIS's compression module as the installer's script
chooses it. Runs on any system: the maps and the copyright file are small stand-ins."""
import importlib.util
import os
import unittest

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "windows_notices", os.path.join(here, "..", "..", "scripts", "windows-notices.py"))
notices = importlib.util.module_from_spec(spec)
spec.loader.exec_module(notices)

# The head of a map of GNU ld as the Windows build's link writes it.
MAP_HEAD = "Archive member included to satisfy reference by file (symbol)\n\n"
MAP_TAIL = ("\nDiscarded input sections\n\n .text 0x0 0x0 x.o\n\nMemory Configuration\n\n"
            "LOAD crt2.o\nLOAD crtbegin.o\nLOAD main.cpp.obj\nLOAD /usr/lib/libssp_nonshared.a\n"
            "LOAD crtend.o\n")


def member(archive, obj, by="main.cpp.obj (f)"):
    return "%s(%s)\n                              %s\n" % (archive, obj, by)


GCC = "/usr/lib/gcc/x86_64-w64-mingw32/12-posix/"
MINGW = "/usr/x86_64-w64-mingw32/lib/"

# Stand-in for NSIS's Debian copyright file, with the paragraphs the notice reads.
NSIS_COPYRIGHT = """Files: *
Copyright: 2003-2021, NSIS Contributors
  1999-2021, Nullsoft and Contributors
License: Zlib

Files: Source/7zip/*
Copyright: 1999-2006 Igor Pavlov
License: lzma-cpl-exception

Files: Source/bzip2/*
Copyright: 1996-2000 Julian R Seward
License: bzip2-libbzip-2010

License: Zlib
 The zlib License
 .
 Permission is granted.

License: lzma-cpl-exception
 Common Public License version 1.0
 .
 Special exception for LZMA compression module

License: bzip2-libbzip-2010
 This program, "bzip2", is copyright (C) Julian R Seward.
"""


class Linked(unittest.TestCase):
    def test_maps(self):
        # (what, map, the archives and objects expected with their notices, or the name that
        # must stop the build)
        rows = [
            ("today's libraries",
             member(GCC + "libssp.a", "ssp.o") + member(GCC + "libstdc++.a", "string-inst.o") +
             member("/qt/lib/libQt6Core.a", "qstring.cpp.obj") +
             member(MINGW + "libkernel32.a", "dkgrs00123.o") +
             member(MINGW + "libpthread.a", "thread.o") +
             member("window/libwindow.a", "Unit1.cpp.obj"),
             {"libssp.a": "gcc", "libstdc++.a": "gcc", "libQt6Core.a": "qt",
              "libkernel32.a": "mingw-w64", "libpthread.a": "winpthreads", "libwindow.a": "tamrel",
              "crt2.o": "mingw-w64", "crtbegin.o": "gcc", "crtend.o": "gcc",
              "main.cpp.obj": "tamrel"}, None),
            ("a library no notice covers",
             member(GCC + "libstdc++.a", "string-inst.o") + member("/opt/libfoo.a", "foo.o"),
             None, "libfoo.a"),
            ("a system library's import library not named",
             member(MINGW + "libnewapi.a", "d000001.o"), None, "libnewapi.a"),
            ("an object file given to the linker not named",
             member(GCC + "libgcc.a", "_chkstk_ms.o") + "\nLOAD extra.obj\n", None, "extra.obj"),
            ("Qt's resources are Qt's, the program's own are its own",
             member(GCC + "libgcc.a", "_chkstk_ms.o") +
             "\nLOAD qrc_qstyle.cpp.obj\nLOAD qrc_qt_conf.cpp.obj\n",
             {"libgcc.a": "gcc", "qrc_qstyle.cpp.obj": "qt", "qrc_qt_conf.cpp.obj": "tamrel",
              "crt2.o": "mingw-w64", "crtbegin.o": "gcc", "crtend.o": "gcc",
              "main.cpp.obj": "tamrel"}, None),
        ]
        for what, body, want, stops in rows:
            with self.subTest(what):
                text = MAP_HEAD + body + MAP_TAIL
                if stops:
                    with self.assertRaises(SystemExit) as said:
                        notices.linked(text)
                    self.assertIn(stops, str(said.exception))
                else:
                    # A library searched but given no member (libssp_nonshared.a) is not linked.
                    self.assertEqual(notices.linked(text), want)

    def test_not_a_map(self):
        with self.assertRaises(SystemExit):
            notices.linked("tamrel.exe: file format pei-x86-64\n")


class Nsis(unittest.TestCase):
    def test_compressors(self):
        # (the script's line, a text the notice must hold, a text it must not)
        rows = [
            ("SetCompressor /SOLID lzma", "Special exception for LZMA compression module",
             "bzip2"),
            ("SetCompressor /FINAL bzip2", "Julian R Seward", "Igor Pavlov"),
            ("SetCompressor zlib", "The zlib License", "Igor Pavlov"),
            ("; no compressor chosen: zlib", "The zlib License", "Common Public License"),
        ]
        for line, holds, lacks in rows:
            with self.subTest(line):
                text = "\n".join(notices.nsis(NSIS_COPYRIGHT, "3.08", "Name x\n%s\n" % line))
                self.assertIn("NSIS 3.08", text)
                self.assertIn("Nullsoft and Contributors", text)
                self.assertIn(holds, text)
                self.assertNotIn(lacks, text)

    def test_unknown_compressor(self):
        with self.assertRaises(SystemExit) as said:
            notices.nsis(NSIS_COPYRIGHT, "3.08", "SetCompressor ppmd\n")
        self.assertIn("ppmd", str(said.exception))


if __name__ == "__main__":
    unittest.main()
