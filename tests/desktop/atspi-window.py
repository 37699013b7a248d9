"""The window over the accessibility bus, for a shell script that works the program: waits until
the window says what the script needs before its next step, failing after a minute and saying
what it waited for, or presses a button as an assistive tool does.

usage: atspi-window.py PID WHAT [ARG]
    focused CONTROL     waits until the control (Edit1, Button4, ...) has the focus
    active              waits until the main window is the active one, where keys go
    rest                waits until no long work runs and the controls are available
    text CONTROL TEXT   waits until the control's text is TEXT
    press BUTTON        presses the button (Button1, ...) through its accessible action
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
elif what == "press":
    window.press(sys.argv[3])
elif what == "text":
    name, text = sys.argv[3], sys.argv[4]
    wait_for("%s to read «%s»" % (name, text), lambda: window.text(name) == text)
else:
    sys.exit("atspi-window.py: no such request: %s" % what)
