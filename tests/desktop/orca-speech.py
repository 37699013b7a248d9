#!/usr/bin/python3
# Runs the Orca screen reader and appends every line it speaks to a file, one line each, flushed
# at once: Orca's own debug file is written in blocks and lost when Orca is stopped.
# Usage: orca-speech.py SPEECH_LOG
import logging
import runpy
import sys

from gi.repository import GLib

speech_log = sys.argv[1]
sys.argv = ["/usr/bin/orca"]
handler = logging.FileHandler(speech_log, encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)
# Wakes the main loop now and then, so that Orca's handler of SIGTERM runs on an idle desktop.
GLib.timeout_add(250, lambda: True)
runpy.run_path("/usr/bin/orca", run_name="__main__")
