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

import pyatspi

program = sys.argv[1]
elements = int(sys.argv[2]) if len(sys.argv) > 2 else 500000
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 1
seed = int(os.environ.get("SEED", random.randrange(2**32)))
random.seed(seed)
print("seed %d, %d elements, %d rounds (SEED=%d repeats this run)" % (seed, elements, rounds, seed),
      flush=True)

BUTTONS = ["Button1", "Button2", "Button3", "Button4", "Button5", "Button6"]
NO_COMMON = "Нет повторений!"
PREFIX = "Список L: "


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


class Window:
    """The running program as the accessibility bus shows it."""

    def __init__(self):
        self.offer = None
        self.proc = subprocess.Popen([program])
        self.app = None
        for _ in range(200):
            time.sleep(0.05)
            for app in children(pyatspi.Registry.getDesktop(0)):
                try:
                    if app is not None and app.get_process_id() == self.proc.pid and app.childCount:
                        self.app = app
                except Exception:
                    pass
            if self.app:
                break
        if self.app is None:
            raise SystemExit("the program did not appear on the accessibility bus")
        time.sleep(0.5)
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

    def alive(self):
        return self.proc.poll() is None

    def press(self, name):
        action = self.controls[name].queryAction()
        for i in range(action.nActions):
            if action.getName(i) == "Press":
                action.doAction(i)
                return
        raise SystemExit("%s has no press action" % name)

    def text(self, name):
        text = self.controls[name].queryText()
        return text.getText(0, text.characterCount)

    def enabled(self, name):
        return self.controls[name].getState().contains(pyatspi.STATE_SENSITIVE)

    def offer_clipboard(self, text):
        if self.offer is not None:
            self.offer.kill()
            self.offer.wait()
        self.offer = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "0", "-i"],
                                      stdin=subprocess.PIPE)
        self.offer.stdin.write(text.encode())
        self.offer.stdin.close()
        time.sleep(0.3)

    def menu_item(self, control):
        # The last item of the menu of a control, from the keyboard: «Вставить как список» for an
        # entry box, «Копировать как список» for a button's line.
        self.controls[control].queryComponent().grabFocus()
        time.sleep(0.2)
        subprocess.run(["xdotool", "key", "shift+F10"])
        time.sleep(0.4)
        subprocess.run(["xdotool", "key", "Up", "Return"])

    def rest(self, timeout=120):
        # At rest: the buttons whose commands wait for long work are enabled, and the lines do not
        # change any more.
        end = time.time() + timeout
        last = None
        while time.time() < end:
            if not self.alive():
                return
            if all(self.enabled(b) for b in ("Button4", "Button5", "Button6")):
                now = tuple(self.controls[n].queryText().characterCount
                            for n in ("Label2", "Label4", "Label5"))
                if now == last:
                    return
                last = now
            time.sleep(0.4)
        raise SystemExit("the window did not come to rest")

    def clipboard(self):
        return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                              timeout=60).stdout.decode()

    def close(self):
        if self.offer is not None:
            self.offer.kill()
        if self.alive():
            self.proc.terminate()
        self.proc.wait()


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
            window = Window()
            fill(window, first, second)
            window.press("Button4") if task == "copy" and random.random() < 0.5 else None
            window.rest()
            model = Model(first, second, window.clipboard())
            model.result = window.text("Label5")
            pasted = numbers(elements)
            if task == "paste":
                window.offer_clipboard("\n".join(map(str, pasted)) + "\n")
                model.clipboard = window.clipboard()
            delay = random.uniform(0.0, 0.8)
            if task == "paste":
                window.menu_item("Edit1")
            elif task == "intersection":
                window.press("Button4")
            else:
                window.menu_item("Button1")
            time.sleep(delay)
            busy = not window.enabled("Button5")
            window.press(button)
            window.rest()
            tried += 1
            where = "%s, %s pressed %.2f s in (%s)" % (task, button, delay,
                                                     "while busy" if busy else "not yet busy")
            if button == "Button3":
                try:
                    status = window.proc.wait(timeout=10)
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
            seen = (window.text("Label2"), window.text("Label4"), window.text("Label5"),
                    window.clipboard())
            orders = [name for name, m in (("refused", alone), ("press first", before),
                                           ("press after", after)) if m.state() == seen]
            if not orders:
                print("FAIL: %s: no order of the two actions gives what the window shows "
                      "(lines of %d, %d and %d characters)" % (where, len(seen[0]), len(seen[1]),
                                                               len(seen[2])), flush=True)
                failures += 1
            else:
                print("ok: %s: %s" % (where, " = ".join(orders)), flush=True)
            # L1's list against its line, through a copy as a list.
            window.menu_item("Button1")
            window.rest()
            copied = window.clipboard()
            line = window.text("Label2")
            if copied.replace("\n", "") != line and not (line == "" and copied == seen[3]):
                print("FAIL: %s: L1 copied as a list does not match its line" % where, flush=True)
                failures += 1
            window.press("Button3")
            window.proc.wait(timeout=10)
            window.close()

print("%d tries, %d failures (seed %d)" % (tried, failures, seed), flush=True)
sys.exit(1 if failures else 0)
