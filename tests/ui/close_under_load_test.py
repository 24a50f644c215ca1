#!/usr/bin/python3
"""A close request ends the game, whatever it was doing and however loaded the machine: on a
private Xvfb, bare and under openbox, with two busy loops taking the processors, the game lays out
problem 1, misses three times on one cell, and is asked to close as a window manager's close
button asks, again and again."""
# Usage: close_under_load_test.py GAME PRINT_BOOK [ROUNDS] (PRINT_BOOK prints the puzzle book as JSON)
# Exit status 1 with a line for each failed round.
import os
import json
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from Xlib import X, Xatom, display, error, protocol

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

# The designed window in client pixels; the game opens at 100 % on this screen.
SCREEN = "1280x1024x24"
NEW_GAME = (604, 64)  # 問題セット
MISS_COUNT = (504, 104, 25, 25)
CHOSEN = (416, 440, 41, 41)
CELL_XS = [24, 64, 104, 152, 192, 232, 280, 320, 360]
# The player's rhythm: three clicks on the cell this far apart, the close this long after the last.
CLICKS_APART = 0.6
CLOSE_AFTER = 0.5
# A lost close never ends the game; one handled ends it in a fraction of this even under load.
CLOSE_LIMIT = 10.0


class Failure(Exception):
    pass


def poll(what, check, timeout=60.0):
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.02)


def read_problem1(print_book):
    """Solution and givens of problem 1 as the game's own tables print them."""
    out = subprocess.run([print_book], check=True, capture_output=True, encoding="utf-8").stdout
    problem = json.loads(out)["problems"][0]
    return problem["solution"], problem["givens"]


class Round:
    """One game on its own Xvfb, with or without a window manager; everything ends with it."""

    def __init__(self, game, wm):
        self.game, self.wm = game, wm
        self.procs = []

    def __enter__(self):
        self.home = tempfile.TemporaryDirectory(prefix="jikaban-close-")
        self.xvfb, self.name = start_xvfb(SCREEN)
        self.dpy = display.Display(self.name)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                                 "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI")}
        self.env.update(DISPLAY=self.name, HOME=self.home.name, XDG_RUNTIME_DIR=self.home.name)
        if self.wm is not None:
            self.procs.append(subprocess.Popen([self.wm, "--sm-disable"],
                                               env=dict(self.env, NO_AT_BRIDGE="1"),
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
            check = self.dpy.intern_atom("_NET_SUPPORTING_WM_CHECK")
            root = self.dpy.screen().root
            poll(f"{self.wm} to manage the screen",
                 lambda: root.get_full_property(check, Xatom.WINDOW) is not None)
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.kill()
            proc.wait()
        self.dpy.close()
        self.xvfb.terminate()
        self.xvfb.wait()
        self.home.cleanup()
        return False

    def start_game(self):
        self.game_proc = subprocess.Popen([self.game], env=self.env, stdin=subprocess.DEVNULL,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.procs.insert(0, self.game_proc)
        self.window = poll("the game's window", self.find_window)

    def find_window(self):
        """The game's viewable client window, wherever a manager framed it."""
        if self.game_proc.poll() is not None:
            raise Failure(f"the game ended with status {self.game_proc.returncode}")
        pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        stack = [self.dpy.screen().root]
        while stack:
            w = stack.pop()
            try:
                for child in w.query_tree().children:
                    stack.append(child)
                    prop = child.get_full_property(pid_atom, Xatom.CARDINAL)
                    if (prop is not None and prop.value[0] == self.game_proc.pid
                            and child.get_attributes().map_state == X.IsViewable):
                        return child
            except error.XError:
                continue
        return None

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL)

    def pixels(self, rect):
        return self.window.get_image(*rect, X.ZPixmap, 0xFFFFFFFF).data

    def wait_for_change(self, rect, before, what):
        poll(what, lambda: self.game_proc.poll() is None and self.pixels(rect) != before)

    def click(self, point):
        self.xdotool("mousemove", "--window", self.window.id, *point, "click", 1)

    def send_close(self):
        """WM_DELETE_WINDOW, as a window manager's close button sends it."""
        event = protocol.event.ClientMessage(
            window=self.window, client_type=self.dpy.intern_atom("WM_PROTOCOLS"),
            data=(32, [self.dpy.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=X.NoEventMask)
        self.dpy.sync()


def play_and_close(r, solution, givens):
    r.start_game()
    if r.wm is not None:
        r.xdotool("windowactivate", "--sync", r.window.id)
    else:
        r.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        r.dpy.sync()
    before = r.pixels(MISS_COUNT)
    r.click(NEW_GAME)  # puts the keyboard on the board
    r.wait_for_change(MISS_COUNT, before, "problem 1 to be laid out")
    cell = givens.index(0)
    wrong = next(k for k in range(1, 10) if k != solution[cell])
    before = r.pixels(CHOSEN)
    r.xdotool("key", str(wrong))
    r.wait_for_change(CHOSEN, before, "a wrong kanji to be chosen")
    centre = (CELL_XS[cell % 9] + 20, CELL_XS[cell // 9] + 20)
    for i in range(3):
        if i:
            time.sleep(CLICKS_APART)
        r.click(centre)
    time.sleep(CLOSE_AFTER)
    r.send_close()
    asked = time.monotonic()
    try:
        r.game_proc.wait(timeout=CLOSE_LIMIT)
    except subprocess.TimeoutExpired:
        shown = "still shown" if r.find_window() else "gone"
        raise Failure(f"the game still runs {CLOSE_LIMIT:.0f} s after the close request, its "
                      f"window {shown}") from None
    return time.monotonic() - asked


def main():
    game, print_book = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    solution, givens = read_problem1(print_book)
    if shutil.which("openbox") is None or shutil.which("xdotool") is None:
        print("openbox and xdotool are needed (scripts/packages.sh)")
        return 1
    # As many busy loops as the machine has processors, at least two: the game and the server
    # get a share of what is left, as on a loaded desktop.
    busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"])
            for _ in range(max(2, os.cpu_count() or 1))]
    failures = 0
    try:
        for wm in (None, "openbox"):
            for n in range(rounds):
                label = f"round {n + 1} {'under ' + wm if wm else 'with no window manager'}"
                try:
                    with Round(game, wm) as r:
                        took = play_and_close(r, solution, givens)
                    print(f"PASS {label}: ended {took:.2f} s after the close request", flush=True)
                except Failure as e:
                    failures += 1
                    print(f"FAIL {label}: {e}", flush=True)
    finally:
        for b in busy:
            b.kill()
            b.wait()
    print(f"{failures} of {2 * rounds} rounds failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
