"""Waits, for a shell script that works the program, until the window says over the accessibility
bus what the script needs before its next step; fails after a minute, saying what it waited for.

usage: atspi-wait.py PID WHAT [ARG]
    focused CONTROL     the control (Edit1, Button4, ...) has the focus
    active              the main window is the active one, where keys go
    rest                no long work runs and the controls are available
    text CONTROL TEXT   the control's text is TEXT
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamrel_window import Window, wait_for  # noqa: E402

pid, what = int(sys.argv[1]), sys.argv[2]
window = Window(pid=pid)
if what == "focused":
    window.focused(sys.argv[3])
elif what == "active":
    window.active()
elif what == "rest":
    window.rest()
elif what == "text":
    name, text = sys.argv[3], sys.argv[4]
    wait_for("%s to read «%s»" % (name, text), lambda: window.text(name) == text)
else:
    sys.exit("atspi-wait.py: no such wait: %s" % what)
