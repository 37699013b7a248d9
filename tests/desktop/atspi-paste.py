"""A screen reader's paste into an entry box over the accessibility bus (AT-SPI's PasteText), from
programs that hold the clipboard and answer well, or never: the call is answered at once, the
paste reads the text as the window's own paste does while the window goes on, a holder that does
not hand its text over is said so in the error box, and nothing gets past that box.

usage (inside tests/desktop/a11y-session.sh with A11Y_WINDOW_MANAGER=1):
    python3 atspi-paste.py PROGRAM HOLDER    (HOLDER: tests/desktop/ClipboardHolder.cpp's program)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamrel_window import Window, hold, wait_for  # noqa: E402

program, holder_program = sys.argv[1], sys.argv[2]
SILENT = "Программа, из которой скопирован текст, не передала его: ничего не вставлено."


failed = False


def check(what, got, expected):
    global failed
    if got != expected:
        print("FAIL: %s: %r, not %r" % (what, got, expected), flush=True)
        failed = True
    else:
        print("ok: %s" % what, flush=True)


window = Window(program=program)
window.active()
edit = window.controls["Edit1"]

# A holder that hands its text over: the text goes where the tool asked.
holder = hold(holder_program, "UTF8_STRING", "3132")
edit.queryEditableText().setTextContents("typed")
wait_for("Edit1 to read «typed»", lambda: window.text("Edit1") == "typed")
check("a paste's answer", edit.queryEditableText().pasteText(3), True)
wait_for("the paste to come", lambda: window.text("Edit1") == "typ12ed")
check("the text pasted where asked", window.text("Edit1"), "typ12ed")
holder.kill()
holder.wait()

# A holder that never answers: the call is answered, the window goes on while the paste waits,
# and the error box says what became of it.
holder = hold(holder_program, "silent")
edit.queryEditableText().setTextContents("typed")
wait_for("Edit1 to read «typed»", lambda: window.text("Edit1") == "typed")
check("a paste's answer from a silent holder", edit.queryEditableText().pasteText(0), True)
wait_for("the window busy with the paste", window.busy)
check("a line read while the paste waits", window.text("Label2"), "")
message = wait_for("the error box", lambda: window.error_box())
check("the error box", message, SILENT)
# Behind the box, a paste is refused whole.
check("a paste behind the box", edit.queryEditableText().pasteText(0), False)
window.close_box()
window.rest()
check("the box after it all", window.text("Edit1"), "typed")
holder.kill()
holder.wait()

window.close()
sys.exit(1 if failed else 0)
