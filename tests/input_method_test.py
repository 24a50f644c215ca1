#!/usr/bin/python3
"""Keys typed through a real input method on a private Xvfb, fcitx5 and ibus each with Mozc, the
Japanese set-up of Debian's desktops: with the input method off, every press of a key counts and a
held key acts once; with it on, Enter after a conversion starts the game (fcitx5)."""
# Usage: input_method_test.py GAME fcitx5|ibus
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from x11_input_test import CHOSEN, MISS_COUNT, NEW_GAME, NUMBER_BOX, Game, fail

# The number box: left, top, width, height.
NUMBER_BOX_RECT = (442, 50, 46, 24)
# The palette of nine tiles: problem 2's kanji differ from problem 1's.
PALETTE = (24, 440, 360, 41)
# Mozc refuses to run as root, and so, as a player would, does everything of the session here:
# the bus, the input method and the game, as nobody in a runtime directory handed to nobody.
NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def poll(what, check, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


class Session:
    """A session bus and an input method with Mozc, run as the player in `runtime`."""

    def __init__(self, method, runtime):
        self.method, self.runtime = method, Path(runtime)
        self.procs = []
        self.as_user = NOBODY if os.geteuid() == 0 else []
        if self.as_user:
            os.chown(self.runtime, 65534, 65534)
        self.env = {"HOME": str(self.runtime), "XDG_RUNTIME_DIR": str(self.runtime),
                    "XDG_CONFIG_HOME": str(self.runtime / "config"),
                    "XDG_CACHE_HOME": str(self.runtime / "cache"),
                    "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.runtime}/bus"}

    def run(self, *args, **kwargs):
        return subprocess.run([*self.as_user, *args], env=self.full_env, capture_output=True,
                              text=True, timeout=30, **kwargs)

    def spawn(self, name, *args):
        log = open(self.runtime / f"{name}.log", "w")
        proc = subprocess.Popen([*self.as_user, *args], env=self.full_env, stdout=log,
                                stderr=log, stdin=subprocess.DEVNULL)
        self.procs.append((proc, log))
        return proc

    def start(self, display):
        """Starts the bus and the input method on `display`; returns what Game needs."""
        self.full_env = {k: v for k, v in os.environ.items()
                         if not k.startswith(("QT_", "DBUS_", "XMODIFIERS", "GTK_IM", "IBUS_"))}
        self.full_env.update(self.env, DISPLAY=display)
        self.run("mkdir", "-p", self.env["XDG_CONFIG_HOME"], self.env["XDG_CACHE_HOME"])
        bus = self.spawn("dbus", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                         f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}")
        poll("the session bus",
             lambda: self.alive(bus, "dbus") and (self.runtime / "bus").is_socket())
        if self.method == "fcitx5":
            return self.start_fcitx5()
        return self.start_ibus()

    def start_fcitx5(self):
        # Mozc beside the plain keyboard, which is the state an input box starts in (off).
        profile = ("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n"
                   "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                   "[Groups/0/Items/1]\nName=mozc\nLayout=\n\n[GroupOrder]\n0=Default\n")
        self.run("mkdir", "-p", f"{self.env['XDG_CONFIG_HOME']}/fcitx5")
        self.run("sh", "-c", f"cat > {self.env['XDG_CONFIG_HOME']}/fcitx5/profile", input=profile)
        proc = self.spawn("fcitx5", "fcitx5", "--disable=all",
                          "--enable=dbus,dbusfrontend,xcb,keyboard,mozc")
        poll("fcitx5 with Mozc",
             lambda: self.alive(proc, "fcitx5") and "Loaded addon mozc" in self.log_of("fcitx5"),
             60)
        return dict(self.env, QT_IM_MODULE="fcitx"), self.as_user

    def start_ibus(self):
        # ibus-mozc starts in direct input unless told otherwise, where a player turns it on with
        # the 半角/全角 key.
        config = (f"{self.env['XDG_CONFIG_HOME']}/mozc", "ibus_config.textproto")
        self.run("mkdir", "-p", config[0])
        self.run("sh", "-c", f"cat > {config[0]}/{config[1]}",
                 input='engines {\n  name: "mozc-jp"\n  longname: "Mozc"\n  layout: "default"\n'
                       '  layout_variant: ""\n  layout_option: ""\n  rank: 80\n}\n'
                       "active_on_launch: True\n")
        address = f"unix:path={self.runtime}/ibus"
        self.env["IBUS_ADDRESS"] = address
        self.full_env["IBUS_ADDRESS"] = address
        proc = self.spawn("ibus", "ibus-daemon", "--single", "--panel=disable",
                          "--emoji-extension=disable", "--config=disable", "--cache=none",
                          f"--address={address}")
        poll("ibus",
             lambda: self.alive(proc, "ibus") and self.run("ibus", "address").returncode == 0)
        return dict(self.env, QT_IM_MODULE="ibus"), self.as_user

    def alive(self, proc, name):
        """True while `proc` runs; a failure with what it said once it has ended."""
        if proc.poll() is not None:
            fail(f"{name} exited with status {proc.returncode}:\n{self.log_of(name)[-2000:]}")
        return True

    def log_of(self, name):
        return (self.runtime / f"{name}.log").read_text(errors="replace")

    def turn_on(self):
        """Mozc on for the input box that has the keyboard."""
        if self.method == "fcitx5":
            self.run("fcitx5-remote", "-o")
            poll("fcitx5 to turn Mozc on", lambda: self.run("fcitx5-remote").stdout.strip() == "2")
        else:
            self.run("ibus", "engine", "mozc-jp")
            poll("ibus to turn Mozc on",
                 lambda: self.run("ibus", "engine").stdout.strip() == "mozc-jp")

    def stop(self):
        for proc, log in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
            log.close()
        # Mozc's server outlives the input method that started it; it and anything else of the
        # session are known by the runtime directory in their environment.
        marker = f"XDG_RUNTIME_DIR={self.runtime}".encode()
        for entry in Path("/proc").iterdir():
            try:
                if entry.name.isdigit() and marker in (entry / "environ").read_bytes().split(b"\0"):
                    os.kill(int(entry.name), 9)
            except (OSError, ValueError):
                pass


def box_states(game):
    """The looks of the number box over a caret's blink: the caret comes and goes."""
    states, deadline = set(), time.monotonic() + 1.2
    while time.monotonic() < deadline:
        states.add(game.pixels(NUMBER_BOX_RECT))
        time.sleep(0.05)
    return states


def start_problem1(game):
    """Problem 1 started with the mouse, which no input method sees; returns its palette's and its
    miss count's pixels."""
    before = game.pixels(MISS_COUNT)  # empty before the first game
    game.click(NEW_GAME)
    game.wait_for_change(MISS_COUNT, before, "problem 1")
    time.sleep(0.3)  # its first paint settled
    return game.pixels(PALETTE), game.pixels(MISS_COUNT)


def clear_number_box(game):
    game.click(NUMBER_BOX)
    game.xdotool("key", "--delay", "60", "End", "BackSpace", "BackSpace")


def every_press_counts_with_the_input_method_off(game, session):
    # Keys typed into the number box, which the input method sees even when it is off: 2 2 is
    # 22, and 22 with its last digit rubbed out is 2, which starts problem 2.
    problem1, _ = start_problem1(game)
    clear_number_box(game)
    game.xdotool("key", "--delay", "150", "2", "2", "BackSpace", "Return")
    game.wait_for_change(PALETTE, problem1, "2 2, BackSpace and Enter to start problem 2")
    # A held 2 is one 2, which starts problem 2 again; its repeats would make it 22222.
    problem2 = game.pixels(PALETTE)
    clear_number_box(game)
    game.keys("1")
    game.keys("Return")
    game.wait_for_change(PALETTE, problem2, "1 and Enter to start problem 1")
    clear_number_box(game)
    game.hold("2")
    game.keys("Return")
    game.wait_for_change(PALETTE, problem1, "a held 2 and Enter to start problem 2")


def enter_after_a_conversion_starts_the_game(game, session):
    problem1, no_misses = start_problem1(game)
    clear_number_box(game)
    empty = box_states(game)
    game.keys("2")
    poll("2 in the box", lambda: game.pixels(NUMBER_BOX_RECT) not in empty)
    typed = box_states(game)  # 2 as typed with the input method off
    session.turn_on()
    # 2 becomes ２ in Mozc's preedit. Should Mozc take a moment to start taking keys, a 2 goes
    # straight into the box until it does: rubbed out and typed again.
    deadline = time.monotonic() + 30
    while game.pixels(NUMBER_BOX_RECT) in typed:
        if time.monotonic() > deadline:
            fail("Mozc never took the keys")
        game.keys("BackSpace")
        poll("the box emptied", lambda: game.pixels(NUMBER_BOX_RECT) in empty)
        game.keys("2")
        poll("2 in the box", lambda: game.pixels(NUMBER_BOX_RECT) not in empty)
    # The first Enter commits it, the second starts problem 2, once the box shows the commit, as
    # a player sees it before going on.
    preedit = box_states(game)
    game.keys("Return")
    poll("the conversion committed", lambda: game.pixels(NUMBER_BOX_RECT) not in preedit)
    game.keys("Return")
    game.wait_for_change(PALETTE, problem1, "Enter after the conversion to start problem 2")
    # The keyboard is on the board, on a given: had the first Enter not gone to the conversion,
    # the second would be a miss there. A kanji chosen shows both were handled.
    before = game.pixels(CHOSEN)
    game.keys("1")
    game.wait_for_change(CHOSEN, before, "kanji 1 to be chosen")
    if game.pixels(MISS_COUNT) != no_misses:
        fail("an Enter meant for the conversion acted on the board")


# ibus's Mozc, turned on with `ibus engine`, takes the game's keys in some runs only: in others it
# stays in direct input however long it is given, so only fcitx5 drives a conversion.
CASES = {
    "fcitx5": [every_press_counts_with_the_input_method_off,
               enter_after_a_conversion_starts_the_game],
    "ibus": [every_press_counts_with_the_input_method_off],
}


def main():
    game_path, method = sys.argv[1], sys.argv[2]
    needed = {"fcitx5": ["fcitx5", "fcitx5-remote", "dbus-daemon"],
              "ibus": ["ibus-daemon", "ibus", "dbus-daemon"]}[method]
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print(f"missing {', '.join(missing)} (scripts/packages.sh installs them)")
        return 1
    failures = 0
    for case in CASES[method]:
        with tempfile.TemporaryDirectory(prefix=f"jikaban-{method}-") as workdir:
            runtime = Path(workdir)
            session = Session(method, runtime)
            game = None
            try:
                game = Game(game_path, workdir, session.start)
                case(game, session)
                print(f"PASS {method} {case.__name__}", flush=True)
            except (AssertionError, RuntimeError) as e:
                failures += 1
                print(f"FAIL {method} {case.__name__}: {e}", flush=True)
                for name in ("fcitx5", "ibus"):
                    if (runtime / f"{name}.log").exists():
                        print(f"  {name} log:\n{session.log_of(name)[-2000:]}", flush=True)
            finally:
                if game is not None:
                    output = game.close()
                    if output:
                        print(f"  game output:\n{output}", flush=True)
                session.stop()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
