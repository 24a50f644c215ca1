#!/usr/bin/python3
"""A whole game played by ear: keys typed to the game on a private Xvfb under the Orca screen
reader, and every outcome heard in what Orca speaks (its log of speech, with speech-dispatcher
speaking into a private PulseAudio's null sink)."""
# Usage: orca_test.py GAME PRINT_BOOK (the program that prints the puzzle book as JSON)
# Exit status 77 (skipped) only when Orca, speech-dispatcher or xdotool is missing.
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
WAIT = 30.0  # seconds for one thing to be said; a healthy run takes well under one
# A spoken string and the voice it was said in: SPEECH OUTPUT: 'text' {'established': False}
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{.*\})?$")

# Orca, its debug log made line-buffered so each spoken string is there as it is said. Orca names
# its process "orca" and will not start beside another process of that name of the same user, so
# two of these tests at once (or a player's own Orca) would leave one silent: this one keeps the
# interpreter's name, and so neither sees the other.
LAUNCHER = """
import runpy, sys, types
sys.modules["setproctitle"] = types.SimpleNamespace(setproctitle=lambda name: None)
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8", errors="replace")
sys.argv = ["orca"]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


def fail(message):
    raise AssertionError(message)


def read_problem1(print_book):
    out = subprocess.run([print_book], check=True, capture_output=True, encoding="utf-8").stdout
    return json.loads(out)["problems"][0]


class Session:
    """Xvfb, a session bus, PulseAudio with a null sink, openbox and Orca, all private to the test
    and ended with it."""

    def __init__(self):
        self.work = tempfile.TemporaryDirectory(prefix="jikaban-orca-")
        root = Path(self.work.name)
        self.runtime, self.home = root / "run", root / "home"
        self.runtime.mkdir(mode=0o700)
        self.home.mkdir()
        self.speech_log = root / "orca.log"
        self.log = open(root / "servers.log", "w")
        self.procs = []
        self.heard = 0  # spoken strings already matched

    def start(self, command, **kwargs):
        proc = subprocess.Popen(command, env=kwargs.pop("env", self.env), stdout=self.log,
                                stderr=self.log, **kwargs)
        self.procs.append(proc)
        return proc

    def __enter__(self):
        self.xvfb, display = start_xvfb("1280x1024x24")
        self.procs.append(self.xvfb)
        # The private runtime folder before the bus starts: the accessibility bus's socket lands
        # there, not under ~/.cache.
        self.env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=str(self.runtime),
                        HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / ".config"),
                        XDG_DATA_HOME=str(self.home / ".local/share"),
                        PULSE_SERVER=f"unix:{self.runtime}/pulse/native", LANG="C.UTF-8",
                        LC_ALL="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                     "DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE"):
            self.env.pop(name, None)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=self.log, text=True)
        self.procs.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        if not self.env["DBUS_SESSION_BUS_ADDRESS"]:
            fail("the session bus did not start")
        # speech-dispatcher waits for ever on a sound server with nowhere to play.
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--log-target=stderr",
                    "-L", "module-null-sink sink_name=jikaban_speech",
                    "-L", f"module-native-protocol-unix auth-anonymous=1 "
                          f"socket={self.runtime}/pulse/native"])
        self.start(["openbox", "--sm-disable"], env=dict(self.env, NO_AT_BRIDGE="1"))
        self.orca = self.start(["/usr/bin/python3", "-c", LAUNCHER, str(self.speech_log)])
        self.wait_said(lambda s: s, "Orca to start speaking", 60)
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.log.close()
        if exc[0] is not None:
            print("Orca said:\n  " + "\n  ".join(self.said()))
        # speech-dispatcher, started by Orca, ends by itself once its last client has gone.
        self.work.cleanup()
        return False

    def said(self):
        try:
            text = self.speech_log.read_text(encoding="utf-8", errors="replace")
        except FileNotFoundError:
            return []
        return [m[1] for m in map(SPOKEN.search, text.splitlines()) if m]

    def wait_said(self, probe, what, seconds=WAIT):
        """The first string said since the last one matched that probe accepts; what it returns."""
        deadline = time.monotonic() + seconds
        while True:
            said = self.said()
            for i in range(self.heard, len(said)):
                found = probe(said[i].rstrip("."))
                if found:
                    self.heard = i + 1
                    return found
            if self.orca.poll() is not None:
                self.log.flush()
                output = Path(self.log.name).read_text(errors="replace")[-2000:]
                fail(f"Orca exited with status {self.orca.returncode} before saying {what}; "
                     f"the servers' and Orca's output ends:\n{output}")
            if time.monotonic() > deadline:
                fail(f"timed out waiting for Orca to say {what}; it said since: "
                     f"{said[self.heard:]}")
            time.sleep(0.05)

    def expect(self, text):
        return self.wait_said(lambda s: s == text, repr(text))

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "20", *names], env=self.env, check=True)


def main():
    game, print_book = sys.argv[1], sys.argv[2]
    for tool in ("orca", "speech-dispatcher", "xdotool", "pulseaudio", "openbox"):
        if shutil.which(tool) is None:
            print(f"skipped: needs {tool} (scripts/packages.sh)")
            return SKIPPED
    problem = read_problem1(print_book)
    solution, givens, kanji = problem["solution"], problem["givens"], problem["kanji"]
    signal.alarm(230)  # a last resort should anything hang
    with Session() as s:
        # Under a running screen reader Qt turns its accessibility on by itself.
        proc = s.start([game])
        s.expect("問題番号 text")  # the number box holds the keyboard, 1 in it

        # Up and Down in the box step the number as ▲ and ▼ do, and the new number is said.
        s.keys("Up")
        s.expect("2")
        s.keys("Down")
        s.expect("1")
        s.keys("Return")
        s.expect("問題1を始めます。お手つきは１０回までです。")
        cursor = 0

        def move_to(cell):
            nonlocal cursor
            dr, dc = cell // 9 - cursor // 9, cell % 9 - cursor % 9
            cursor = cell
            return (["Down"] * dr + ["Up"] * -dr + ["Right"] * dc + ["Left"] * -dc)

        def name(cell, value=None):
            return f"{cell // 9 + 1}行{cell % 9 + 1}列 {kanji[value - 1] if value else '空き'}"

        empty = [i for i in range(81) if givens[i] == 0]
        first = empty[0]
        # The keyboard starts on 1行1列, which the board gives, as it does 1行2列.
        s.keys("Right")
        s.expect(name(1, givens[1]) + " 初めから")
        s.keys("Left")
        s.expect(name(0, givens[0]) + " 初めから")
        # A note on an empty cell is told as the cell's new name; noted again, it is rubbed out.
        noted = empty[1]
        digit = solution[noted]
        s.keys(*move_to(noted), f"ctrl+{digit}")
        s.expect(name(noted) + f" メモ {kanji[digit - 1]}")
        s.keys(f"ctrl+{digit}")
        s.expect(name(noted))
        slot = solution[first]
        left = sum(1 for i in empty if solution[i] == slot)
        s.keys(str(slot))
        s.wait_said(lambda x: re.fullmatch(f"{kanji[slot - 1]} \\S+ あと{left}個", x),
                    f"{kanji[slot - 1]}, its reading and {left} left")
        s.keys(*move_to(first))
        s.expect(name(first))
        s.keys("space")
        s.expect(name(first, slot) + " 正解")
        # The same key again, and again: each press on the filled cell is a miss of its own.
        s.keys("space")
        s.expect("もう入っています お手つき 1回目 あと9回")
        s.keys("space")
        s.expect("もう入っています お手つき 2回目 あと8回")
        s.keys("t")
        status = s.wait_said(lambda x: re.fullmatch(r"時間 (?:\d+分)?\d+秒 お手つき2回", x),
                              "the time and two misses")
        print(f"heard: {status[0]}")
        s.keys("p")
        s.expect("一時停止中。キーを押すか、クリックすると再開します")
        s.keys("Left")  # resumes, and does nothing else
        s.expect("再開")

        # One placement at a time, each heard before the next: keys sent faster than Orca reads
        # the game's changes leave it silent for a while. Keys sent together are told together:
        # the kanji chosen, then the placement.
        for cell in empty[1:-1]:
            s.keys(*move_to(cell), str(solution[cell]), "space")
            placed = name(cell, solution[cell]) + " 正解"
            s.wait_said(lambda x: x == placed or x.endswith(" " + placed), repr(placed))
        # The last placement is told with the message the board shows, its time in words.
        last = empty[-1]
        s.keys(*move_to(last), str(solution[last]), "space")
        done = s.wait_said(lambda x: re.search(
            "(^| )" + re.escape(name(last, solution[last])) +
            r" 正解 正解です。時間は(?:\d+分)?\d+秒でした。$", x), "the completion")
        print(f"heard: {done[0]}")

        # A new game from the number box, and ten misses on a given cell: the tenth ends it.
        s.keys("Tab", "Return")
        s.expect("問題1を始めます。お手つきは１０回までです。")
        s.keys(*move_to(0))
        for misses in range(1, 11):
            s.keys("space")
            rest = f" あと{10 - misses}回" if misses < 10 else " お手つきを１０回したのでやり直しです。"
            s.expect(f"もう入っています お手つき {misses}回目{rest}")
        s.keys("t")
        s.wait_said(lambda x: re.fullmatch(r"時間 (?:\d+分)?\d+秒 お手つき10回 終わりました", x),
                    "the time of an ended game")
        print("Orca said:\n  " + "\n  ".join(s.said()))
        proc.terminate()
        proc.wait(timeout=15)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
