#!/usr/bin/env python3
# Soak of the real game window: random clicks and keys on its own Xvfb display, memory compared.
"""Runs the built game under a private Xvfb display, sends it a bounded stream of random real
mouse clicks, drags and key presses (digits, arrows, Enter, Tab, text typed into the number box)
while its clock ticks, and checks that it stays alive, that its resident memory after the run is
within a small margin of what it was after a warm-up, and that it still answers at the end.

Exit status: 0 passed, 1 failed, 77 skipped because Xvfb is not installed.
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

SKIPPED = 77
# How long the game may take to settle after a batch of events, and to answer at the end.
SETTLE_SECONDS = 60
ANSWER_SECONDS = 30

KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Up", "Down", "Left", "Right",
        "Return", "Tab", "shift+Tab", "BackSpace", "space"]
# Typed as one word each: xdotool's script lines split at spaces.
TEXTS = ["1", "2", "12", "0", "-1", "1.5", "+2", "２", "１２", "1e3", "abc", "100", "99999999999"]


def fail(message):
    print("soak: FAIL: " + message, flush=True)
    sys.exit(1)


def rss_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    fail("no VmRSS for the game")
    return 0


def main_thread(pid):
    """The main thread's scheduler state and CPU time in clock ticks, from /proc."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        # The command name may hold spaces; the fields after its closing parenthesis do not.
        fields = stat.read().rsplit(")", 1)[1].split()
    return fields[0], int(fields[11]) + int(fields[12])


class Layout:
    """The designed window, read from the game's own tables, placed as the window scales it:
    the design fitted to the window with its proportions kept, centred, edges rounded."""

    def __init__(self, tool):
        done = subprocess.run([tool], capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            fail(f"{tool} failed: " + done.stderr.strip())
        table = json.loads(done.stdout)
        self.twips = table["twips_per_pixel"]
        self.design_w, self.design_h = table["client"]
        self.cells = table["cells"]
        self.palette = table["palette"]
        self.new_game = table["new_game"]
        self.show_answer = table["show_answer"]
        self.number_box = table["number_box"]
        self.boxes_and_buttons = table["boxes_and_buttons"]
        self.fit(self.design_w // self.twips, self.design_h // self.twips)

    def fit(self, width, height):
        self.width, self.height = width, height
        self.scale = min(width * self.twips / self.design_w, height * self.twips / self.design_h)
        self.origin = (round((width - self.design_w / self.twips * self.scale) / 2),
                       round((height - self.design_h / self.twips * self.scale) / 2))

    def pixel(self, x, y):
        """Window pixels of a point given in twips."""
        return (self.origin[0] + round(x * self.scale / self.twips),
                self.origin[1] + round(y * self.scale / self.twips))

    def centre(self, rect):
        left, top, width, height = rect
        return self.pixel(left + width // 2, top + height // 2)

    def inside(self, rect, rng):
        left, top, width, height = rect
        return self.pixel(left + rng.randrange(width), top + rng.randrange(height))

    def board(self):
        """The board's bounds in window pixels: left, top, right, bottom."""
        first, last = self.cells[0], self.cells[-1]
        return (*self.pixel(first[0], first[1]), *self.pixel(last[0] + last[2], last[1] + last[3]))


class Display:
    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)
        self.game = None  # the game's process, once started
        self.pid = 0

    def xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=120)
        if check and done.returncode != 0:
            fail("xdotool " + " ".join(args[:3]) + " failed: " + done.stderr.strip())
        return done.stdout

    def script(self, lines):
        """Runs many xdotool commands in one process: one event per line."""
        done = subprocess.run(["xdotool", "-"], input="\n".join(lines) + "\n", env=self.env,
                              capture_output=True, text=True, timeout=600)
        if done.returncode != 0:
            fail("xdotool script failed: " + done.stderr.strip()[-500:])

    def find_window(self, pid, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.game.poll() is None:
            found = self.xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "字花盤",
                                 check=False).split()
            if found:
                return found[0]
            time.sleep(0.2)
        return None

    def window_size(self, window):
        shape = dict(line.split("=", 1) for line in
                     self.xdotool("getwindowgeometry", "--shell", window).split())
        return int(shape["WIDTH"]), int(shape["HEIGHT"])

    def settle(self, what, timeout=SETTLE_SECONDS):
        """Waits until the game has handled everything sent to it: its main thread asleep and
        no CPU time spent over a few samples in a row. A game still busy at the deadline hangs."""
        deadline = time.monotonic() + timeout
        last = None
        quiet = 0
        while quiet < 4:
            if self.game.poll() is not None:
                fail(f"the game exited with status {self.game.returncode} {what}")
            if time.monotonic() > deadline:
                fail(f"the game was still busy {timeout} s {what}")
            state, cpu = main_thread(self.pid)
            quiet = quiet + 1 if state == "S" and cpu == last else 0
            last = cpu
            time.sleep(0.05)

    def board_pixels(self, window, board):
        """The board's pixels, from ImageMagick's grab of the window as a binary PPM."""
        dump = subprocess.run(["import", "-silent", "-window", window, "ppm:-"], env=self.env,
                              capture_output=True, timeout=60).stdout
        fields = dump.split(maxsplit=4)
        if len(fields) < 5 or fields[0] != b"P6":
            fail("could not grab the window's picture")
        width = int(fields[1])
        pixels = fields[4]
        left, top, right, bottom = board
        return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3]
                        for y in range(top, bottom))


def click(point, button=1):
    # Separate press and release: xdotool's click command pauses a tenth of a second per click.
    x, y = point
    return [f"mousemove --window %1 {x} {y}", f"mousedown {button}", f"mouseup {button}"]


def random_point(layout, rng):
    kind = rng.randrange(6)
    if kind == 0:
        return rng.randrange(layout.width), rng.randrange(layout.height)
    if kind <= 2:
        return layout.inside(rng.choice(layout.cells), rng)
    if kind == 3:
        return layout.inside(rng.choice(layout.palette), rng)
    return layout.inside(rng.choice(layout.boxes_and_buttons), rng)


def random_event(layout, rng):
    kind = rng.randrange(10)
    if kind <= 4:
        point = random_point(layout, rng)
        return click(point, 1 if rng.randrange(12) else 3)
    if kind == 5:
        (x, y), (x2, y2) = random_point(layout, rng), random_point(layout, rng)
        return [f"mousemove --window %1 {x} {y}", "mousedown 1",
                f"mousemove --window %1 {x2} {y2}", "mouseup 1"]
    if kind <= 7:
        return [f"key --delay 1 {rng.choice(KEYS)}"]
    if kind == 8:
        return click(layout.centre(layout.number_box)) + [
            "key --delay 1 ctrl+a", f"type --delay 2 -- {rng.choice(TEXTS)}"]
    return click(layout.centre(layout.new_game))


def send_events(display, window, layout, rng, count, batch):
    sent = 0
    while sent < count:
        n = min(batch, count - sent)
        lines = []
        for _ in range(n):
            lines += random_event(layout, rng)
        display.script([line.replace("%1", window) for line in lines])
        sent += n
        # The window catches up (and its clock ticks) before the next batch.
        display.settle(f"after {sent} events")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", help="path of the built game executable")
    parser.add_argument("layout", help="path of the built soak_layout, which prints the design")
    parser.add_argument("--events", type=int, default=20000, help="random events to send")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--warmup", type=int, default=0,
                        help="events before the starting memory is taken (default: a tenth)")
    parser.add_argument("--margin-percent", type=float, default=10.0)
    parser.add_argument("--margin-mib", type=float, default=4.0,
                        help="growth allowed is the larger of the two margins")
    args = parser.parse_args()

    if shutil.which("Xvfb") is None:
        print("soak: SKIP: Xvfb is not installed")
        return SKIPPED
    for tool in ("xdotool", "import"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed")

    rng = random.Random(args.seed)
    warmup = args.warmup or max(200, args.events // 10)
    with tempfile.TemporaryDirectory(prefix="jikaban-soak-") as workdir:
        try:
            with open(os.path.join(workdir, "xvfb.log"), "wb") as xvfb_log:
                server, name = start_xvfb("1280x1024x24", log=xvfb_log)
        except RuntimeError as e:
            fail(str(e))
        display = Display(name)
        game_log = open(os.path.join(workdir, "game.log"), "wb")
        env = dict(display.env, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=workdir)
        display.game = subprocess.Popen([args.game], env=env, stdout=game_log, stderr=game_log)
        display.pid = display.game.pid
        try:
            return run(display, args, rng, warmup)
        finally:
            if display.game.poll() is None:
                display.game.terminate()
                display.game.wait(timeout=30)
            server.terminate()
            server.wait(timeout=30)
            game_log.close()
            for what in ("game", "xvfb"):
                with open(os.path.join(workdir, what + ".log"), "rb") as log:
                    tail = log.read()[-2000:].decode(errors="replace").strip()
                if tail:
                    print(f"soak: {what} output:\n" + tail)


def run(display, args, rng, warmup):
    window = display.find_window(display.pid, timeout=60)
    if window is None:
        fail("the game window did not appear")
    geometry = display.xdotool("getwindowgeometry", window).strip().replace("\n", "; ")
    print("soak: window " + geometry, flush=True)
    layout = Layout(args.layout)
    layout.fit(*display.window_size(window))
    display.settle("after start-up")

    started = time.monotonic()
    send_events(display, window, layout, rng, warmup, batch=50)
    rss_start = rss_kib(display.pid)
    send_events(display, window, layout, rng, args.events, batch=50)
    rss_end = rss_kib(display.pid)
    seconds = time.monotonic() - started

    # Still answering: a new game of problem 1, then the answer view must change the board.
    display.script(["key Escape", "key Escape"] +
                   [line.replace("%1", window) for line in
                    click(layout.centre(layout.number_box)) + ["key ctrl+a", "type 1"] +
                    click(layout.centre(layout.new_game))])
    display.settle("after the last new game")
    board = layout.board()
    before = display.board_pixels(window, board)
    display.script([line.replace("%1", window) for line in
                    click(layout.centre(layout.show_answer))])
    deadline = time.monotonic() + ANSWER_SECONDS
    while display.board_pixels(window, board) == before:
        if display.game.poll() is not None:
            fail(f"the game exited with status {display.game.returncode} at the end")
        if time.monotonic() > deadline:
            fail(f"the window did not answer: {ANSWER_SECONDS} s after the answer was asked "
                 "for, the board was unchanged")
        time.sleep(0.1)

    growth = rss_end - rss_start
    allowed = max(rss_start * args.margin_percent / 100, args.margin_mib * 1024)
    print(f"soak: {warmup} warm-up + {args.events} events in {seconds:.0f} s; "
          f"VmRSS start {rss_start} KiB, end {rss_end} KiB, growth {growth} KiB "
          f"(allowed {allowed:.0f} KiB)", flush=True)
    if growth > allowed:
        fail("resident memory grew beyond the margin")
    print("soak: PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
