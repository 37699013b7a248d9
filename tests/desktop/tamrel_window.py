"""The running program as the accessibility bus shows it, for the scripts that work it from outside:
its controls found by what a screen reader hears of them, presses and menus taken as a user takes
them, and waits for what the window says of itself (its busy state, a control's focus, a line's
text), each with a deadline after which the script fails, saying what it waited for.
"""
import subprocess
import sys
import time

import pyatspi

# How long any one thing may take to come about, on a machine as busy as it may be.
DEADLINE = 60
# The most characters of a line a screen reader meets; a longer line is met as its start and its
# end around an ellipsis.
TEXT_LIMIT = 65536
# The button whose menu is the menu of a line.
LINE_BUTTONS = {"Label2": "Button1", "Label4": "Button2", "Label5": "Button4"}

# Said when a wait runs out, after what was waited for: how to repeat the run, for instance.
on_timeout = []


def wait_for(what, test, deadline=DEADLINE, required=True):
    """Asks test until it answers something true, and returns that; after deadline seconds, fails
    the script, saying what it waited for, or, when not required, returns False: for what a row of
    a table checks, so that a row that fails lets the next ones run."""
    end = time.monotonic() + deadline
    while True:
        try:
            answer = test()
        except Exception:  # the bus or the program between two states: asked again
            answer = None
        if answer:
            return answer
        if time.monotonic() > end:
            if not required:
                return False
            print("FAIL: waited %d s for %s" % (deadline, what), flush=True)
            for line in on_timeout:
                print(line, flush=True)
            sys.exit(1)
        time.sleep(0.02)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def popups(pid):
    """The program's menus on the screen: windows of its own that no window manager frames."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    return [w for w in found
            if "Override Redirect State: yes" in subprocess.run(
                ["xwininfo", "-id", w], capture_output=True, text=True).stdout]


def clipboard():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                          timeout=DEADLINE).stdout.decode()


def has(node, state):
    return node.getState().contains(state)


def hold(holder_program, mode, argument="", selection="CLIPBOARD"):
    """Starts a holder of the clipboard or the selection (tests/desktop/ClipboardHolder.cpp's
    program) in a mode, and returns it once it holds it."""
    holder = subprocess.Popen([holder_program, mode, argument, selection], stdout=subprocess.PIPE,
                              text=True)
    if holder.stdout.readline().strip() != "holding the clipboard":
        sys.exit("FAIL: the holder did not take the selection")
    return holder


class Window:
    """The program's window: started here (with a program) or found by the process's id."""

    def __init__(self, program=None, pid=None):
        self.offer = None
        self.proc = subprocess.Popen([program]) if program is not None else None
        self.pid = self.proc.pid if self.proc is not None else pid
        self.app = wait_for("the program on the accessibility bus", self.find_app)
        self.frame = wait_for("the window with all its controls", self.find_controls)

    def find_app(self):
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app is not None and app.get_process_id() == self.pid and app.childCount:
                return app
        if not self.alive():
            raise SystemExit("the program ended before it was shown")
        return None

    def find_controls(self):
        frame = self.app.getChildAtIndex(0)
        nodes = list(walk(frame))

        def named(role, name, index=0):
            found = [n for n in nodes if n.getRoleName() == role and n.name == name]
            return found[index]

        def described(description):
            return [n for n in nodes if n.description == description][0]
        clear = "Очистить список"
        finish = "Окончить список"
        self.controls = {
            "Button1": named("push button", finish, 0), "Button2": named("push button", finish, 1),
            "Button3": named("push button", "Выход"), "Button4": named("push button", "Пересечение"),
            "Button5": named("push button", clear, 0), "Button6": named("push button", clear, 1),
            "Edit1": named("text", "Введите элементы L1"),
            "Edit2": named("text", "Введите элементы L2"),
            "Label2": described("Элементы L1"), "Label4": described("Элементы L2"),
            "Label5": described("Пересечение L1 и L2"),
        }
        return frame

    def alive(self):
        if self.proc is not None:
            return self.proc.poll() is None
        try:
            return subprocess.run(["kill", "-0", str(self.pid)],
                                  stderr=subprocess.DEVNULL).returncode == 0
        except OSError:
            return False

    def active(self):
        """Waits until the window is the active one, where keys go."""
        wait_for("the window activated", lambda: has(self.frame, pyatspi.STATE_ACTIVE))

    def focused(self, name):
        control = self.controls[name]
        wait_for("the focus in %s" % name, lambda: has(control, pyatspi.STATE_FOCUSED))

    def press(self, name):
        """Presses a button as an assistive tool does, and waits until the press has landed: Qt
        holds the button down a tenth of a second before its click reaches the window."""
        control = self.controls[name]
        action = control.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == "Press":
                action.doAction(i)
                wait_for("%s to come up after its press" % name,
                         lambda: not self.alive() or not has(control, pyatspi.STATE_PRESSED))
                return
        raise SystemExit("%s has no press action" % name)

    def text(self, name):
        text = self.controls[name].queryText()
        return text.getText(0, text.characterCount)

    def enabled(self, name):
        return has(self.controls[name], pyatspi.STATE_SENSITIVE)

    def busy(self):
        return has(self.frame, pyatspi.STATE_BUSY)

    def offer_clipboard(self, text):
        """Puts text on the clipboard from another program, as a user's copy does, and waits until
        the clipboard holds it."""
        if self.offer is not None:
            self.offer.kill()
            self.offer.wait()
        self.offer = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-loops", "0",
                                       "-i"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        self.offer.stdin.write(text.encode())
        self.offer.stdin.close()
        wait_for("the clipboard to hold the text offered", lambda: clipboard() == text)

    def menu_item(self, control, last=True):
        """Chooses the last item of a control's menu, from the keyboard: «Вставить как список»
        for an entry box, «Копировать как список» for a button's line; or its first, «Копировать»
        for a button's line. Returns once the menu has closed, its item's command under way or
        done."""
        node = self.controls[control]
        self.active()
        node.queryComponent().grabFocus()
        self.focused(control)
        subprocess.run(["xdotool", "key", "shift+F10"])
        wait_for("the menu of %s" % control, lambda: popups(self.pid))
        subprocess.run(["xdotool", "key", "Up" if last else "Down", "Return"])
        wait_for("the menu of %s to close" % control, lambda: not popups(self.pid))

    def line(self, name):
        """A line's whole text: as a screen reader reads it, when it is short enough to be read
        whole; copied with its menu's «Копировать» otherwise, which takes the clipboard."""
        text = self.text(name)
        if len(text) < TEXT_LIMIT:
            return text
        sentinel = "(not copied)"
        self.offer_clipboard(sentinel)
        self.menu_item(LINE_BUTTONS[name], last=False)
        return wait_for("%s copied" % name, lambda: clipboard().replace(sentinel, ""))

    def error_box(self):
        """The error box's message while one is up; None while none is. The progress window, the
        other window the program shows, has a bar."""
        for top in children(self.app):
            if top is None or top == self.frame or not has(top, pyatspi.STATE_SHOWING):
                continue
            nodes = list(walk(top))
            if any(node.getRoleName() == "progress bar" for node in nodes):
                continue
            for node in nodes:
                if node.getRoleName() == "label" and node.name:
                    return node.name
        return None

    def close_box(self):
        """Closes the error box by its default button, and waits until it is gone."""
        subprocess.run(["xdotool", "key", "Return"])
        wait_for("the error box closed", lambda: self.error_box() is None)

    def rest(self):
        """Waits until the window is at rest: no long work runs (the window says it is busy while
        it does) and the controls whose commands wait are available again."""
        wait_for("the window at rest",
                 lambda: not self.alive() or (
                     not self.busy()
                     and all(self.enabled(b) for b in ("Button4", "Button5", "Button6"))))

    def close(self):
        if self.offer is not None:
            self.offer.kill()
            self.offer.wait()
        if self.proc is not None:
            if self.alive():
                self.proc.terminate()
            self.proc.wait()
