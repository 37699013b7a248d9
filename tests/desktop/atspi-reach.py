"""What a screen reader or another assistive tool can count on over the accessibility bus, a row
each: the program is on the bus though no screen reader was said to run when it started; every
text query is answered at once, at the ends of a long line too; nothing that changes anything gets
past the error box or into long work, and the refusal is told; the frame says when it is busy and
when it is done; a menu's item pressed closes its menu; a window destroyed from outside ends the
program with status 0; a key typed into a full entry box is refused with a message.

usage (inside tests/desktop/a11y-session.sh with A11Y_WINDOW_MANAGER=1 and A11Y_AS_FOUND=1):
    python3 atspi-reach.py PROGRAM HOLDER [ELEMENTS]
(HOLDER: tests/desktop/ClipboardHolder.cpp's program; ELEMENTS: the long line's, 10^7 unless
given)
"""
import atexit
import ctypes
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamrel_window import DEADLINE, Window, clipboard, hold, popups, wait_for  # noqa: E402

program, holder_program = sys.argv[1], sys.argv[2]
elements = int(sys.argv[3]) if len(sys.argv) > 3 else 10000000
# A call the program does not answer within this time counts as unanswered.
Atspi.set_timeout(3000, 15000)

QUERY_LIMIT = 0.1
BOUNDARIES = {"char": 0, "word start": 1, "word end": 2, "sentence start": 3, "sentence end": 4,
              "line start": 5, "line end": 6}
CLOSE_BOX_FIRST = "Сначала закройте сообщение об ошибке"
WAIT = "Подождите"

failures = []


def check(row, ok, detail=""):
    print("%s: %s%s" % ("ok" if ok else "FAIL", row, (": " + detail) if detail else ""), flush=True)
    if not ok:
        failures.append(row)


class Events:
    """The events of some kinds the program sends, as a screen reader gets them."""

    def __init__(self, *kinds):
        self.seen = []
        self.focused = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.take, kind)

    def take(self, event):
        if event.type.startswith("object:state-changed:focused") and event.detail1:
            self.focused.append(event.source)
        try:
            self.seen.append((event.type, event.source.getRoleName(), event.source.name,
                              event.detail1))
        except Exception:
            self.seen.append((event.type, None, None, event.detail1))

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return self.seen

    def clear(self):
        self.pump()
        self.seen = []
        self.focused = []

    def told(self, words):
        """Whether an announcement holding words has shown since the last clear."""
        return any(role == "notification" and name and words in name and shown
                   for kind, role, name, shown in self.pump()
                   if kind.startswith("object:state-changed:showing"))


def x11_window(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                            "."], capture_output=True, text=True).stdout.split()
    return [w for w in found if w not in popups(pid)]


def ask_window_manager_to_close(window_id):
    """Sends the window what a window manager sends for a close: WM_DELETE_WINDOW."""
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    display = x.XOpenDisplay(None)

    class Event(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]
    event = Event()
    event.type = 33  # ClientMessage
    event.window = int(window_id)
    event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XSendEvent(display, int(window_id), 0, 0, ctypes.byref(event))
    x.XFlush(display)
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay(display)


started = []


@atexit.register
def end_programs():
    """A program frozen by a query, or left by a failed row, ends with the script."""
    for proc in started:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def answers(window):
    """Whether the program still answers: its frame's name read over the bus."""
    try:
        return bool(window.frame.name)
    except Exception:
        return False


def sweep(window, name, offsets):
    """Every boundary at every offset, the piece before, at and after: each answered within the
    limit, each a piece of the text. Returns what went wrong, or None."""
    text = window.controls[name].queryText()
    whole = text.getText(0, -1)
    slowest = 0.0
    for boundary, kind in BOUNDARIES.items():
        for query in (text.getTextBeforeOffset, text.getTextAtOffset, text.getTextAfterOffset):
            for offset in offsets:
                start = time.monotonic()
                try:
                    piece, first, last = query(offset, kind)
                except Exception as error:
                    return "%s %s at %d: no answer (%s)" % (query.__name__, boundary, offset,
                                                           error)
                took = time.monotonic() - start
                slowest = max(slowest, took)
                if took > QUERY_LIMIT:
                    return "%s %s at %d: %.0f ms" % (query.__name__, boundary, offset, took * 1000)
                if first >= 0 and piece != whole[first:last]:
                    return "%s %s at %d: %r is not the text at %d..%d" % (
                        query.__name__, boundary, offset, piece, first, last)
                if not answers(window):
                    return "the window stopped answering after %s %s at %d" % (
                        query.__name__, boundary, offset)
    print("   (%s: %d characters, slowest answer %.1f ms)" % (name, len(whole), slowest * 1000),
          flush=True)
    return None


def enter(window, box, value):
    """Enters a value into a list as a user does: typed into its box, then Enter."""
    window.controls[box].queryEditableText().setTextContents(value)
    wait_for("%s to read %r" % (box, value), lambda: window.text(box) == value)
    window.controls[box].queryComponent().grabFocus()
    window.focused(box)
    subprocess.run(["xdotool", "key", "Return"])


# --- On the bus, with no screen reader said to run at the start.
window = Window(program=program)
started.append(window.proc)
check("on the accessibility bus though no screen reader ran at its start", True)
window.active()

# --- Text queries: short texts in a box and in a line, and the ends of a long line.
for value in ("", "12", "-7", "1 2"):
    window.controls["Edit1"].queryEditableText().setTextContents(value)
    wait_for("Edit1 to read %r" % value, lambda: window.text("Edit1") == value)
    fault = sweep(window, "Edit1", range(0, len(value) + 1))
    check("every text query of Edit1 holding %r" % value, fault is None, fault or "")
for value in ("12", "-7"):
    window.press("Button5")
    window.rest()
    enter(window, "Edit1", value)
    wait_for("Label2 to show %r" % value, lambda: window.text("Label2") == value)
    fault = sweep(window, "Label2", range(0, len(value) + 1))
    check("every text query of a line showing %r" % value, fault is None, fault or "")
window.press("Button5")
window.rest()
window.offer_clipboard("".join("%d\n" % (i * 7 - 5000000) for i in range(elements)))
window.menu_item("Edit1")
window.rest()
count = window.controls["Label2"].queryText().characterCount
fault = sweep(window, "Label2", list(range(0, 21)) + list(range(count - 20, count + 1)))
check("every text query at the ends of a line of %d elements" % elements, fault is None,
      fault or "")
window.press("Button5")
window.rest()

# --- Behind the error box: nothing changes, and the user is told why.
events = Events("object:state-changed:showing", "object:state-changed:busy",
                "object:state-changed:focused")
window.offer_clipboard("kept\n")
enter(window, "Edit1", "x")
wait_for("the error box", lambda: window.error_box())
edit, other = window.controls["Edit1"], window.controls["Edit2"]
for what, call in (("cutText", lambda: edit.queryEditableText().cutText(0, 1)),
                   ("copyText", lambda: edit.queryEditableText().copyText(0, 1)),
                   ("deleteText", lambda: edit.queryEditableText().deleteText(0, 1)),
                   ("grabFocus", lambda: other.queryComponent().grabFocus()),
                   ("setCaretOffset", lambda: edit.queryText().setCaretOffset(0))):
    events.clear()
    answer = call()
    told = wait_for("the refusal told", lambda: events.told(CLOSE_BOX_FIRST), 15, required=False)
    # A copy's answer is the library's own: the clipboard tells.
    check("%s behind the error box refused and told" % what,
          (not answer or what == "copyText") and told and clipboard() == "kept\n" and window.text("Edit1") == "x"
          and not other.getState().contains(pyatspi.STATE_FOCUSED),
          "answer %r, clipboard %r, Edit1 %r" % (answer, clipboard()[:20], window.text("Edit1")))
events.clear()
ask_window_manager_to_close(x11_window(window.pid)[0])
told = wait_for("the refusal told", lambda: events.told(CLOSE_BOX_FIRST), 15, required=False)
check("a close from the window manager behind the error box told", told and window.alive())
window.close_box()
window.rest()

# --- During long work (a paste from a holder that never answers): nothing changes, the user is
# told why, and the frame says when it is busy and when it is done.
events.clear()
holder = hold(holder_program, "silent", "", "PRIMARY")
window.controls["Edit2"].queryEditableText().setTextContents("5")
wait_for("Edit2 to read 5", lambda: window.text("Edit2") == "5")
extents = window.controls["Edit2"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                str(extents.y + extents.height // 2), "click", "2"])
wait_for("the window busy", window.busy)
for what, call in (("cutText", lambda: edit.queryEditableText().cutText(0, 1)),
                   ("copyText", lambda: edit.queryEditableText().copyText(0, 1)),
                   ("grabFocus", lambda: other.queryComponent().grabFocus())):
    answer = call()
    told = wait_for("the refusal told", lambda: events.told(WAIT), 15, required=False)
    check("%s during long work refused and told" % what,
          (not answer or what == "copyText") and told and clipboard() == "kept\n" and window.text("Edit1") == "x",
          "answer %r, clipboard %r, Edit1 %r" % (answer, clipboard()[:20], window.text("Edit1")))
wait_for("the error box of the silent holder", lambda: window.error_box())
window.close_box()
window.rest()
holder.kill()
holder.wait()
busy = [shown for kind, role, name, shown in events.pump()
        if kind.startswith("object:state-changed:busy") and role == "frame"]
check("the frame's busy state told as it began and as it ended", busy[:1] == [1] and 0 in busy,
      "busy events %r" % busy)

# --- A line menu's item pressed over the bus: the menu closes and the item's command runs.
window.press("Button5")
window.rest()
enter(window, "Edit1", "42")
wait_for("Label2 to show 42", lambda: window.text("Label2") == "42")
window.offer_clipboard("kept\n")
window.controls["Button1"].queryComponent().grabFocus()
window.focused("Button1")
subprocess.run(["xdotool", "key", "shift+F10"])
wait_for("the line's menu", lambda: popups(window.pid))
# A menu is no child of the application on the bus: a screen reader meets its items as the focus
# moves onto them.
events.clear()
subprocess.run(["xdotool", "key", "Down"])
item = wait_for("the menu's item «Копировать» focused", lambda: [
    node for node in (events.pump() and events.focused)
    if node.getRoleName() == "menu item" and node.name == "Копировать"][0])
action = item.queryAction()
action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
closed = wait_for("the menu closed", lambda: not popups(window.pid), 15, required=False)
copied = wait_for("the line copied", lambda: clipboard() == "42", 15, required=False)
check("a line menu's item pressed over the bus closes the menu and runs", closed and copied)

# --- A key typed into a full entry box: refused with a message, the box kept as it was.
full = "1" * 32760
window.controls["Edit2"].queryEditableText().setTextContents(full)
wait_for("Edit2 full but for seven", lambda: len(window.text("Edit2")) == 32760)
window.controls["Edit2"].queryComponent().grabFocus()
window.focused("Edit2")
start = time.monotonic()
subprocess.run(["xdotool", "type", "--delay", "0", "2" * 7 + "3"])
message = wait_for("the error box", lambda: window.error_box(), 15, required=False) or ""
took = time.monotonic() - start
check("a key typed into a full box refused with a message",
      "32 767" in message.replace("\u00a0", " ") and window.text("Edit2") == full + "2" * 7,
      "%r, %d characters" % (message, len(window.text("Edit2"))))
check("each key into a nearly full box within 100 ms", took < 8 * 0.1, "%.2f s for 8" % took)
if message:
    window.close_box()
window.press("Button3")
window.proc.wait(timeout=DEADLINE)
window.close()

# --- A window destroyed from outside ends the program with status 0: at rest and during work.
for state in ("at rest", "during long work"):
    window = Window(program=program)
    started.append(window.proc)
    window.active()
    holder = None
    if state != "at rest":
        holder = hold(holder_program, "silent", "", "PRIMARY")
        extents = window.controls["Edit2"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "2"])
        wait_for("the window busy", window.busy)
    subprocess.run(["xdotool", "windowclose", x11_window(window.pid)[0]])
    try:
        status = window.proc.wait(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        status = None
    check("the window destroyed from outside %s ends the program with 0" % state, status == 0,
          "status %r" % status)
    window.close()
    if holder is not None:
        holder.kill()
        holder.wait()

print("%d failed: %s" % (len(failures), ", ".join(failures)) if failures else "all rows passed",
      flush=True)
sys.exit(1 if failures else 0)
