#!/usr/bin/python3
"""Input a player gives by accident, sent by a real X server to the built game on a private Xvfb:
keys held down and repeated by the server itself (the pause among them), the mouse's side
buttons, and the window destroyed from outside."""
# Usage: x11_input_test.py GAME PRINT_BOOK (the program that prints the puzzle book as JSON)
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from Xlib import X, Xatom, display

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

# The designed window in client pixels (twips / 15); the game opens at 100 % on this screen.
SCREEN = "1280x1024x24"
CELL_XS = [24, 64, 104, 152, 192, 232, 280, 320, 360]
CELL_SIZE = 41
NEW_GAME = (604, 64)  # 問題セット
NUMBER_BOX = (464, 62)
MISS_COUNT = (504, 104, 25, 25)  # Text2: left, top, width, height
CHOSEN = (416, 440, 41, 41)  # the selection display
BOARD = (24, 24, 377, 377)
# Longer than the server's delay before it repeats (660 ms), so a held key repeats 20 times.
HOLD_SECONDS = 1.5
# Pixels as the server stores them at depth 24: blue, green, red and a byte unused. A window not
# yet painted shows the black of the root beneath it; a miss flashes the miss count red.
UNPAINTED = b"\x00\x00\x00"
MISS_RED = b"\x00\x00\xe6"  # (230, 0, 0)


def fail(message):
    raise AssertionError(message)


def read_problem1(print_book):
    """Solution and givens of problem 1 as the game's own tables print them, so the test and the
    game cannot drift."""
    out = subprocess.run([print_book], check=True, capture_output=True, encoding="utf-8").stdout
    problem = json.loads(out)["problems"][0]
    return problem["solution"], problem["givens"]


def holds(pixels, colour):
    """Whether any pixel of a depth-24 image (four bytes each) has this colour."""
    at = pixels.find(colour)
    while at >= 0 and at % 4 != 0:
        at = pixels.find(colour, at + 1)
    return at >= 0


def cell_rect(cell):
    return CELL_XS[cell % 9], CELL_XS[cell // 9], CELL_SIZE, CELL_SIZE


def cell_centre(cell):
    return CELL_XS[cell % 9] + CELL_SIZE // 2, CELL_XS[cell // 9] + CELL_SIZE // 2


class Game:
    """The game on its own Xvfb, seen through python-xlib and driven by xdotool. `session`, if
    given, is called with the display's name once the server is up, before the game starts, and
    returns the environment to add and the command to run the game under."""

    def __init__(self, game, workdir, session=None):
        self.xvfb, name = start_xvfb(SCREEN)
        self.env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=workdir,
                        PULSE_SERVER=f"unix:{workdir}/no-sound-server")
        run_as = []
        if session is not None:
            try:
                extra_env, run_as = session(name)
            except BaseException:
                self.xvfb.terminate()
                self.xvfb.wait()
                raise
            self.env.update(extra_env)
        self.log = open(os.path.join(workdir, "game.log"), "w+b")
        self.proc = subprocess.Popen([*run_as, game], env=self.env, stdout=self.log,
                                     stderr=self.log)
        self.dpy = display.Display(name)
        try:
            self.window = self.find_window(30)
        except AssertionError:
            self.close()
            raise
        # No window manager: the keyboard goes where it is put, and stays there.
        self.xdotool("mousemove", "--window", str(self.window.id), "300", "500")
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.dpy.sync()

    def find_window(self, timeout):
        pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.proc.poll() is None:
            for w in self.dpy.screen().root.query_tree().children:
                prop = w.get_full_property(pid_atom, Xatom.CARDINAL)
                if (prop is not None and prop.value[0] == self.proc.pid
                        and w.get_attributes().map_state == X.IsViewable):
                    self.window = w
                    # Its first paint: the miss count's empty box, white where it was black.
                    self.wait_until(lambda: not holds(self.pixels(MISS_COUNT), UNPAINTED),
                                    "the window's first paint")
                    return w
            time.sleep(0.1)
        fail("the game's window did not appear")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=60)

    def click(self, point, button=1):
        self.xdotool("mousemove", "--window", str(self.window.id), str(point[0]), str(point[1]),
                     "click", str(button))

    def keys(self, *names):
        self.xdotool("key", "--delay", "40", *names)

    def hold(self, name):
        """The key down for HOLD_SECONDS: the server repeats it as it would for a finger."""
        self.xdotool("keydown", name, "sleep", str(HOLD_SECONDS), "keyup", name)

    def wait_until(self, check, what):
        deadline = time.monotonic() + 20
        while not check():
            if self.proc.poll() is not None:
                fail(f"the game exited with status {self.proc.returncode}")
            if time.monotonic() > deadline:
                fail(f"timed out waiting for {what}")
            time.sleep(0.05)

    def wait_for_change(self, rect, before, what):
        self.wait_until(lambda: self.pixels(rect) != before, what)

    def choose(self, kanji):
        """Chooses a kanji with its key, and waits until the game shows it: whatever input came
        before has then been handled. The keyboard must be on the board."""
        before = self.pixels(CHOSEN)
        self.keys(str(kanji))
        self.wait_for_change(CHOSEN, before, f"kanji {kanji} to be chosen")
        self.wait_until(lambda: not holds(self.pixels(MISS_COUNT), MISS_RED),
                        "the flash of a miss to end")

    def pixels(self, rect):
        left, top, width, height = rect
        return self.window.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.dpy.close()
        self.xvfb.terminate()
        self.xvfb.wait()
        self.log.seek(0)
        output = self.log.read().decode(errors="replace").strip()
        self.log.close()
        return output


def new_game(game):
    """Problem 1 started with the mouse, the keyboard on its first cell; returns the miss
    count's pixels reading 0 misses."""
    before = game.pixels(MISS_COUNT)  # empty before the first game
    game.click(NEW_GAME)
    game.wait_for_change(MISS_COUNT, before, "the new game")
    return game.pixels(MISS_COUNT)


def held_enter_in_the_number_box_starts_one_game(game, solution, givens):
    no_misses = new_game(game)
    game.click(cell_centre(givens.index(0)))  # no kanji chosen: a miss
    game.wait_for_change(MISS_COUNT, no_misses, "a miss")
    game.click(NUMBER_BOX)
    # The game starts afresh and puts the keyboard on a given cell, where each Enter that acted
    # would be a miss.
    game.hold("Return")
    game.choose(1)
    if game.pixels(MISS_COUNT) != no_misses:
        fail("a held Enter in the number box did not start a game, or counted misses after it")


def held_space_places_once(game, solution, givens):
    no_misses = new_game(game)
    cell = givens.index(0)  # in the top row, where the keyboard starts
    game.keys(*["Right"] * cell)
    game.choose(solution[cell])
    empty = game.pixels(cell_rect(cell))
    game.hold("space")
    game.choose(solution[cell] % 9 + 1)
    if game.pixels(cell_rect(cell)) == empty:
        fail("a held Space did not place the kanji")
    if game.pixels(MISS_COUNT) != no_misses:
        fail("a held Space counted misses after placing the kanji")


def held_p_pauses_once(game, solution, givens):
    new_game(game)
    board = game.pixels(BOARD)
    # Repeats that acted would lift the veil and lay it again: the hold would end either way.
    game.xdotool("keydown", "p", "sleep", "1.6", "keyup", "p")
    deadline = time.monotonic() + 5
    while game.pixels(BOARD) == board:
        if time.monotonic() > deadline:
            fail("a held P left the game unpaused")
        time.sleep(0.05)
    until = time.monotonic() + 0.5  # and it stays under the veil
    while time.monotonic() < until:
        if game.pixels(BOARD) == board:
            fail("the veil came off after a held P")
        time.sleep(0.05)


def side_buttons_do_nothing(game, solution, givens):
    no_misses = new_game(game)
    cell = givens.index(0)
    wrong = next(k for k in range(1, 10) if k != solution[cell])
    right = solution[cell]
    game.choose(wrong)
    empty = game.pixels(cell_rect(cell))
    for kanji, then in ((wrong, right), (right, wrong)):  # as left clicks: a miss, a placement
        for button in (8, 9):
            game.click(cell_centre(cell), button)
        game.choose(then)
        if game.pixels(cell_rect(cell)) != empty or game.pixels(MISS_COUNT) != no_misses:
            fail(f"the side buttons on an empty cell with kanji {kanji} chosen changed the board")
    game.click(cell_centre(cell))  # where the side buttons went, the left one misses
    game.wait_for_change(MISS_COUNT, no_misses, "the left button's miss")


def window_destroyed_from_outside_ends_the_game(game, solution, givens):
    new_game(game)  # the clock is running
    game.xdotool("windowclose", str(game.window.id))
    try:
        game.proc.wait(timeout=15)
    except subprocess.TimeoutExpired:
        fail("the game still runs 15 s after its window was destroyed")


CASES = [
    held_enter_in_the_number_box_starts_one_game,
    held_space_places_once,
    held_p_pauses_once,
    side_buttons_do_nothing,
    window_destroyed_from_outside_ends_the_game,
]


def main():
    game_path, print_book = sys.argv[1], sys.argv[2]
    solution, givens = read_problem1(print_book)
    failures = 0
    for case in CASES:
        with tempfile.TemporaryDirectory(prefix="jikaban-x11-input-") as workdir:
            game = Game(game_path, workdir)
            try:
                case(game, solution, givens)
                print(f"PASS {case.__name__}", flush=True)
            except AssertionError as e:
                failures += 1
                print(f"FAIL {case.__name__}: {e}", flush=True)
            finally:
                output = game.close()
                if output:
                    print(f"  game output:\n{output}", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
