#!/usr/bin/python3
"""What a screen reader learns of the game, read through AT-SPI on a private X server and bus."""
# Usage: atspi_test.py GAME PRINT_BOOK (the program that prints the puzzle book as JSON)
# Exit status 77 (skipped) only when pyatspi or Xvfb is missing.
import importlib.util
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

SKIPPED = 77
CELL_NAME = re.compile(r"^([1-9])行([1-9])列 (\S+)$")


def fail(message):
    raise AssertionError(message)


def read_problem1(print_book):
    """Problem 1 as the game's own tables print it, so the test and the game cannot drift."""
    out = subprocess.run([print_book], check=True, capture_output=True, encoding="utf-8").stdout
    return json.loads(out)["problems"][0]


class Desktop:
    """An Xvfb display and a D-Bus session bus that start and end with the test."""

    def __enter__(self):
        self.runtime = tempfile.TemporaryDirectory(prefix="jikaban-atspi-")
        try:
            self.xvfb, os.environ["DISPLAY"] = start_xvfb()
        except RuntimeError as e:
            fail(str(e))
        os.environ["XDG_RUNTIME_DIR"] = self.runtime.name
        os.environ.pop("QT_QPA_PLATFORM", None)  # the bridge to AT-SPI lives in the X11 platform
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE,
            text=True,
        )
        address = self.bus.stdout.readline().strip()
        if not address:
            fail("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        return self

    def __exit__(self, *exc):
        for proc in (self.bus, self.xvfb):
            proc.terminate()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
        self.runtime.cleanup()
        return False


class Screen:
    """The game's accessible objects and the events they send."""

    def __init__(self, pyatspi, glib, proc):
        self.pyatspi = pyatspi
        self.context = glib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(
            self.events.append,
            "object:property-change:accessible-name",
            "object:text-changed",
            "object:state-changed",
            "object:announcement",
        )
        def frame():
            if proc.poll() is not None:
                fail(f"the game exited with status {proc.returncode} before it was seen")
            return self.find_frame(proc.pid)

        self.frame = self.wait_for(frame, 30, "the game in the AT-SPI registry")
        self.objects = []
        self.collect(self.frame)

    def find_frame(self, pid):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app[0]
        return None

    def collect(self, node):
        for child in node:
            self.objects.append(child)
            self.collect(child)

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait_for(self, probe, seconds, what):
        deadline = time.monotonic() + seconds
        while True:
            self.pump()
            result = probe()
            if result:
                return result
            if time.monotonic() > deadline:
                fail(f"timed out waiting for {what}")
            time.sleep(0.05)

    def named(self, role, name):
        found = [o for o in self.objects if o.getRole() == role and o.name == name]
        if len(found) != 1:
            fail(f"expected one {role} named {name!r}, found {len(found)}")
        return found[0]

    def cells(self):
        """The 81 cells, in board order, from their names."""
        by_place = {}
        for o in self.objects:
            m = CELL_NAME.match(o.name)
            if m:
                place = (int(m[1]) - 1) * 9 + int(m[2]) - 1
                if place in by_place:
                    fail(f"two objects are named for cell {o.name}")
                by_place[place] = o
        if sorted(by_place) != list(range(81)):
            fail(f"{len(by_place)} cells are named, not 81")
        return [by_place[i] for i in range(81)]

    def text(self, obj):
        return obj.queryText().getText(0, -1)

    def click(self, obj):
        box = obj.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")


def close_window(pid):
    """Asks the game to close the way a window manager does: WM_DELETE_WINDOW on its window."""
    from Xlib import X, Xatom, display, protocol

    dpy = display.Display()
    pid_atom = dpy.intern_atom("_NET_WM_PID")
    for w in dpy.screen().root.query_tree().children:
        prop = w.get_full_property(pid_atom, Xatom.CARDINAL)
        if prop is not None and prop.value[0] == pid and w.get_attributes().map_state == X.IsViewable:
            event = protocol.event.ClientMessage(
                window=w,
                client_type=dpy.intern_atom("WM_PROTOCOLS"),
                data=(32, [dpy.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
            )
            w.send_event(event, event_mask=X.NoEventMask)
            dpy.sync()
            return
    fail("the game's window was not found to close it")


def play(screen, problem):
    solution, givens = problem["solution"], problem["givens"]
    pyatspi = screen.pyatspi
    cells = screen.cells()
    if any(c.name != f"{i // 9 + 1}行{i % 9 + 1}列 空き" for i, c in enumerate(cells)):
        named = [c.name for c in cells if not c.name.endswith("空き")]
        fail(f"before a game every cell should be empty: {named}")

    # The palette tiles are named by their kanji, in slot order, left to right: the window opens
    # with problem 1's.
    tiles = sorted(
        (o for o in screen.objects if len(o.name) == 1 and o.getRole() == pyatspi.ROLE_FILLER),
        key=lambda o: o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x,
    )
    kanji = [t.name for t in tiles]
    if kanji != problem["kanji"]:
        fail(f"expected the palette tiles named {problem['kanji']}, found {kanji}")

    number = screen.named(pyatspi.ROLE_TEXT, "問題番号")
    misses = screen.named(pyatspi.ROLE_TEXT, "お手つき回数")
    screen.named(pyatspi.ROLE_TEXT, "時間")
    start = screen.named(pyatspi.ROLE_PUSH_BUTTON, "問題セット")
    if screen.text(number) != "1":
        fail(f"問題番号 reads {screen.text(number)!r}, not 1")

    start.queryAction().doAction(0)
    screen.wait_for(lambda: screen.text(misses) == "0", 30, "お手つき回数 0 after 問題セット")

    def expected(i, placed):
        value = givens[i] or (solution[i] if placed else 0)
        given = " 初めから" if givens[i] else ""
        return f"{i // 9 + 1}行{i % 9 + 1}列 {kanji[value - 1] if value else '空き'}{given}"

    screen.wait_for(
        lambda: all(c.name == expected(i, False) for i, c in enumerate(cells)),
        30,
        "the givens to be named on the board",
    )

    # A kanji that is not the cell's answer: a miss, heard as お手つき回数 1.
    wrong_cell = next(i for i in range(81) if givens[i] == 0)
    wrong_slot = next(s for s in range(9) if s + 1 != solution[wrong_cell])
    screen.click(tiles[wrong_slot])
    screen.click(cells[wrong_cell])
    screen.wait_for(lambda: screen.text(misses) == "1", 30, "お手つき回数 to read 1 after a miss")
    if cells[wrong_cell].name != expected(wrong_cell, False):
        fail(f"a miss changed the cell's name to {cells[wrong_cell].name!r}")

    del screen.events[:]
    for slot in range(9):
        targets = [i for i in range(81) if givens[i] == 0 and solution[i] == slot + 1]
        if not targets:
            continue
        screen.click(tiles[slot])
        for i in targets:
            screen.click(cells[i])
            want = expected(i, True)
            screen.wait_for(lambda: cells[i].name == want, 30, f"cell {i} to be named {want}")

    def announced():
        return next(
            (e for e in screen.events if e.type.startswith("object:property-change:accessible-name")
             and e.source.getRole() == pyatspi.ROLE_LABEL and str(e.source.name).startswith("正解です")),
            None,
        )

    event = screen.wait_for(announced, 30, "the completion message to be announced")
    print(f"announced: {event.type} {event.source.name!r}")
    if screen.text(misses) != "1":
        fail(f"solving changed お手つき回数 to {screen.text(misses)!r}")


def main():
    game, print_book = sys.argv[1], sys.argv[2]
    if importlib.util.find_spec("pyatspi") is None or shutil.which("Xvfb") is None:
        print("skipped: needs pyatspi (python3-pyatspi) and Xvfb (xvfb)")
        return SKIPPED
    problem = read_problem1(print_book)
    signal.alarm(150)  # a last resort should a D-Bus call hang
    with Desktop():
        # pyatspi connects to the accessibility bus when imported: only once the session bus is up.
        import pyatspi
        from gi.repository import GLib

        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        proc = subprocess.Popen([game], env=env)
        try:
            screen = Screen(pyatspi, GLib, proc)
            play(screen, problem)
            close_window(proc.pid)
            status = proc.wait(timeout=15)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if status != 0:
            fail(f"the game exited with status {status} after its window was closed")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
