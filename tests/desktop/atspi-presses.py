"""Works the program as a screen-reader or voice-control user does while it is busy: during a paste,
an intersection and a copy as a list of long lists, each button of the window is pressed through
the accessibility bus (AT-SPI's action interface) at a random moment. Once the window is at rest,
its lines, the result line and the clipboard must be what the two actions give when taken one
after the other, in one order or the other, or the work alone, the press refused; a press of exit
must end the program with status 0. After every round, L1 is copied as a list and the copy must
match L1's line: the list and its line never come apart.

usage (inside tests/desktop/a11y-session.sh with A11Y_WINDOW_MANAGER=1):
    python3 atspi-presses.py PROGRAM [ELEMENTS] [ROUNDS]
The seed is printed; SEED=... repeats a run.
"""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tamrel_window  # noqa: E402
from tamrel_window import DEADLINE, Window, wait_for  # noqa: E402

program = sys.argv[1]
elements = int(sys.argv[2]) if len(sys.argv) > 2 else 500000
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 1
seed = int(os.environ.get("SEED", random.randrange(2**32)))
random.seed(seed)
print("seed %d, %d elements, %d rounds (SEED=%d repeats this run)" % (seed, elements, rounds, seed),
      flush=True)
tamrel_window.on_timeout.append("seed %d (SEED=%d repeats this run)" % (seed, seed))

BUTTONS = ["Button1", "Button2", "Button3", "Button4", "Button5", "Button6"]
NO_COMMON = "Нет повторений!"
PREFIX = "Список L: "


class Model:
    """What the window must show, from the actions alone."""

    def __init__(self, first, second, clipboard):
        self.lists = [list(first), list(second)]
        self.result = ""
        self.clipboard = clipboard

    def copy(self):
        other = Model(self.lists[0], self.lists[1], self.clipboard)
        other.result = self.result
        return other

    def state(self):
        return ("".join(map(str, self.lists[0])), "".join(map(str, self.lists[1])), self.result,
                self.clipboard)

    def act(self, what, values=None):
        if what == "paste":
            self.lists[0] += values
        elif what == "copy":
            self.clipboard = "".join("%d\n" % v for v in self.lists[0])
        elif what in ("intersection", "Button4"):
            second = set(self.lists[1])
            kept, seen = [], set()
            for v in reversed(self.lists[0]):
                if v in second and v not in seen:
                    seen.add(v)
                    kept.append(v)
            self.result = PREFIX + "".join(map(str, reversed(kept))) if kept else NO_COMMON
        elif what == "Button5":
            self.lists[0] = []
            self.result = ""
        elif what == "Button6":
            self.lists[1] = []
            self.result = ""


def numbers(count):
    return [random.randrange(-2**31, 2**31) if random.random() < 0.5 else random.randrange(1000)
            for _ in range(count)]


def fill(window, first, second):
    for side, values in ((1, first), (2, second)):
        window.offer_clipboard("\n".join(map(str, values)) + "\n")
        window.menu_item("Edit%d" % side)
        window.rest()


failures = 0
tried = 0
for round_ in range(rounds):
    for task in ("paste", "intersection", "copy"):
        for button in BUTTONS:
            first, second = numbers(elements), numbers(elements)
            window = Window(program)
            window.active()
            fill(window, first, second)
            window.press("Button4") if task == "copy" and random.random() < 0.5 else None
            window.rest()
            # The result line before the clipboard: reading a long line whole takes it.
            result = window.line("Label5")
            model = Model(first, second, tamrel_window.clipboard())
            model.result = result
            pasted = numbers(elements)
            if task == "paste":
                window.offer_clipboard("\n".join(map(str, pasted)) + "\n")
                model.clipboard = tamrel_window.clipboard()
            delay = random.uniform(0.0, 0.8)
            if task == "paste":
                window.menu_item("Edit1")
            elif task == "intersection":
                window.press("Button4")
            else:
                window.menu_item("Button1")
            time.sleep(delay)
            # As the window tells it: working, and with the progress window up or not yet.
            if window.busy():
                busy = "during the work, %s" % (
                    "controls unavailable" if not window.enabled("Button5") else "no progress yet")
            else:
                busy = "after the work"
            window.press(button)
            window.rest()
            tried += 1
            where = "%s, %s pressed %.2f s in (%s)" % (task, button, delay, busy)
            if button == "Button3":
                try:
                    status = window.proc.wait(timeout=DEADLINE)
                except subprocess.TimeoutExpired:
                    status = None
                if status != 0:
                    print("FAIL: %s: exit left status %s" % (where, status), flush=True)
                    failures += 1
                else:
                    print("ok: %s: the program ended with status 0" % where, flush=True)
                window.close()
                continue
            if not window.alive():
                print("FAIL: %s: the program ended (status %s)" % (where, window.proc.poll()))
                failures += 1
                window.close()
                continue
            alone, before, after = model.copy(), model.copy(), model.copy()
            alone.act(task, pasted)
            before.act(button)
            before.act(task, pasted)
            after.act(task, pasted)
            after.act(button)
            # The clipboard first: reading a long line whole takes it.
            clipboard = tamrel_window.clipboard()
            seen = (window.line("Label2"), window.line("Label4"), window.line("Label5"), clipboard)
            orders = [name for name, m in (("refused", alone), ("press first", before),
                                           ("press after", after)) if m.state() == seen]
            if not orders:
                print("FAIL: %s: no order of the two actions gives what the window shows "
                      "(lines of %d, %d and %d characters)" % (where, len(seen[0]), len(seen[1]),
                                                               len(seen[2])), flush=True)
                failures += 1
            else:
                print("ok: %s: %s" % (where, " = ".join(orders)), flush=True)
            # L1's list against its line, through a copy as a list, which takes the clipboard
            # from the text offered first. (An empty list has nothing to copy.)
            line = window.line("Label2")
            if line:
                sentinel = "not copied\n"
                window.offer_clipboard(sentinel)
                window.menu_item("Button1")
                window.rest()
                copied = wait_for("L1's copy on the clipboard",
                                  lambda: tamrel_window.clipboard().replace(sentinel, ""))
                if copied.replace("\n", "") != line:
                    print("FAIL: %s: L1 copied as a list does not match its line" % where,
                          flush=True)
                    failures += 1
            window.press("Button3")
            window.proc.wait(timeout=DEADLINE)
            window.close()

print("%d tries, %d failures (seed %d)" % (tried, failures, seed), flush=True)
sys.exit(1 if failures else 0)
