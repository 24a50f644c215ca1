#!/usr/bin/env python3
# Soak of the real game window: random clicks and keys on its own Xvfb display, memory compared.
"""Runs the built game under a private Xvfb display, sends it a bounded stream of random real
mouse clicks, drags and key presses (digits, arrows, Enter, Tab, text typed into the number box)
while its clock ticks, and checks that it stays alive, that its resident memory after the run is
within a small margin of what it was after a warm-up, and that it still answers at the end.

Exit status: 0 passed, 1 failed, 77 skipped because Xvfb is not installed.
"""

import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

SKIPPED = 77

# The designed window in client pixels.
CLIENT_W, CLIENT_H = 681, 669
CELL_XS = [24, 64, 104, 152, 192, 232, 280, 320, 360]
CELL_SIZE = 41
PALETTE_Y = 440
PALETTE_XS = [24 + 40 * k for k in range(10)]
NEW_GAME = (604, 64)  # 問題セット
SHOW_ANSWER = (604, 116)  # 解答を見る
NUMBER_BOX = (464, 62)
BOARD = (24, 24, 360 + CELL_SIZE, 360 + CELL_SIZE)  # left, top, right, bottom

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

    def board_pixels(self, window):
        """The board's pixels, from ImageMagick's grab of the window as a binary PPM."""
        dump = subprocess.run(["import", "-silent", "-window", window, "ppm:-"], env=self.env,
                              capture_output=True, timeout=60).stdout
        fields = dump.split(maxsplit=4)
        if len(fields) < 5 or fields[0] != b"P6":
            fail("could not grab the window's picture")
        width = int(fields[1])
        pixels = fields[4]
        left, top, right, bottom = BOARD
        return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3]
                        for y in range(top, bottom))


def click(x, y, button=1):
    # Separate press and release: xdotool's click command pauses a tenth of a second per click.
    return [f"mousemove --window %1 {x} {y}", f"mousedown {button}", f"mouseup {button}"]


def random_point(rng):
    kind = rng.randrange(6)
    if kind == 0:
        return rng.randrange(CLIENT_W), rng.randrange(CLIENT_H)
    if kind <= 2:
        return (rng.choice(CELL_XS) + rng.randrange(CELL_SIZE),
                rng.choice(CELL_XS) + rng.randrange(CELL_SIZE))
    if kind == 3:
        return rng.choice(PALETTE_XS) + rng.randrange(CELL_SIZE), PALETTE_Y + rng.randrange(CELL_SIZE)
    return rng.randrange(410, 650), rng.randrange(10, 140)  # buttons and boxes


def random_event(rng):
    kind = rng.randrange(10)
    if kind <= 4:
        x, y = random_point(rng)
        return click(x, y, 1 if rng.randrange(12) else 3)
    if kind == 5:
        (x, y), (x2, y2) = random_point(rng), random_point(rng)
        return [f"mousemove --window %1 {x} {y}", "mousedown 1",
                f"mousemove --window %1 {x2} {y2}", "mouseup 1"]
    if kind <= 7:
        return [f"key --delay 1 {rng.choice(KEYS)}"]
    if kind == 8:
        return click(*NUMBER_BOX) + ["key --delay 1 ctrl+a", f"type --delay 2 -- {rng.choice(TEXTS)}"]
    return click(*NEW_GAME)


def send_events(display, window, rng, count, batch):
    sent = 0
    while sent < count:
        n = min(batch, count - sent)
        lines = []
        for _ in range(n):
            lines += random_event(rng)
        display.script([line.replace("%1", window) for line in lines])
        sent += n
        if display.game.poll() is not None:
            fail(f"the game exited with status {display.game.returncode} after {sent} events")
        time.sleep(0.1)  # let the clock tick and the window catch up


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", help="path of the built game executable")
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
    time.sleep(1.0)

    started = time.monotonic()
    send_events(display, window, rng, warmup, batch=50)
    time.sleep(1.0)
    rss_start = rss_kib(display.pid)
    send_events(display, window, rng, args.events, batch=50)
    time.sleep(2.0)  # the last batch is handled and the clock has ticked
    rss_end = rss_kib(display.pid)
    seconds = time.monotonic() - started

    # Still answering: a new game of problem 1, then the answer view must change the board.
    display.script(["key Escape", "key Escape"] +
                   [line.replace("%1", window) for line in
                    click(*NUMBER_BOX) + ["key ctrl+a", "type 1"] + click(*NEW_GAME)])
    time.sleep(1.0)
    before = display.board_pixels(window)
    display.script([line.replace("%1", window) for line in click(*SHOW_ANSWER)])
    time.sleep(1.0)
    after = display.board_pixels(window)
    if display.game.poll() is not None:
        fail(f"the game exited with status {display.game.returncode} at the end")

    growth = rss_end - rss_start
    allowed = max(rss_start * args.margin_percent / 100, args.margin_mib * 1024)
    print(f"soak: {warmup} warm-up + {args.events} events in {seconds:.0f} s; "
          f"VmRSS start {rss_start} KiB, end {rss_end} KiB, growth {growth} KiB "
          f"(allowed {allowed:.0f} KiB)", flush=True)
    if before == after:
        fail("the window did not answer: showing the answer left the board unchanged")
    if growth > allowed:
        fail("resident memory grew beyond the margin")
    print("soak: PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
