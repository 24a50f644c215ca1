#!/usr/bin/python3
"""A miss and a finished board heard by a private PulseAudio, from the window on the offscreen
platform and natively on a headless Weston, and nothing heard with event sounds turned off."""
# Usage: sound_test.py PLAYER
# PLAYER is tests/sound/sound_player. Everything runs in a private runtime directory and home, with
# no session bus, and every process started here is ended here.
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

WAIT = 15.0  # seconds for any one thing to happen; a healthy run takes well under one


def fail(message):
    raise AssertionError(message)


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def wait_until(probe, what):
    deadline = time.monotonic() + WAIT
    while not probe():
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


class Lines:
    """A process's output lines, read on a thread so that waiting for one can time out."""

    def __init__(self, stream):
        self.lines = queue.Queue()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def next(self, what):
        try:
            line = self.lines.get(timeout=WAIT)
        except queue.Empty:
            fail(f"timed out waiting for {what}")
        if line is None:
            fail(f"the output ended before {what}")
        return line


class Events:
    """The sound server's events in the order it sent them, as `pactl subscribe` prints them."""

    def __init__(self, stream):
        self.seen = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.seen.append(line.rstrip("\n"))

    def find(self, line, start=0):
        with self.lock:
            return self.seen.index(line, start) if line in self.seen[start:] else None

    def streams(self, start, end=None):
        with self.lock:
            return [e for e in self.seen[start:end] if e.startswith("Event 'new' on sink-input")]


class Session:
    """A private runtime directory and home, a PulseAudio with a null sink found there the way
    desktop clients find it, and `pactl subscribe` watching the streams played to it."""

    def __init__(self, root):
        self.root = Path(root)
        self.runtime = self.root / "runtime"
        (self.runtime / "pulse").mkdir(parents=True, mode=0o700)
        self.runtime.chmod(0o700)
        (self.root / "home").mkdir()
        self.env = {
            k: v
            for k, v in os.environ.items()
            if not k.startswith(("PULSE_", "DBUS_", "WAYLAND_", "GSETTINGS_", "XDG_CONFIG"))
            and k not in ("DISPLAY", "QT_QPA_PLATFORM")
        }
        self.env.update(XDG_RUNTIME_DIR=str(self.runtime), HOME=str(self.root / "home"))
        self.processes = []
        self.log = open(self.root / "servers.log", "w")

    def start(self, args, **kwargs):
        proc = subprocess.Popen(args, env=kwargs.pop("env", self.env), **kwargs)
        self.processes.append(proc)
        return proc

    def start_sound_server(self):
        # As root too: -n loads no default script, so only these modules; no D-Bus, no idle exit.
        socket = self.runtime / "pulse" / "native"
        self.start(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "-L", "module-null-sink sink_name=jikaban_test",
             "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket}"],
            stdout=self.log, stderr=self.log)

        def answers():
            return subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0

        wait_until(answers, "PulseAudio to answer")
        watcher = self.start(["pactl", "subscribe"], stdout=subprocess.PIPE, text=True)
        self.events = Events(watcher.stdout)
        self.mark()  # the watcher is listening once it sees this

    def mark(self):
        """A point in the server's events: everything a client did before this call comes
        before it, as the server handles its clients' requests in order. A loaded module's
        number is never used twice, so its event is unique."""
        number = subprocess.run(
            ["pactl", "load-module", "module-null-sink", "sink_name=jikaban_mark"],
            env=self.env, stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
        subprocess.run(["pactl", "unload-module", number], env=self.env, check=True)
        line = f"Event 'new' on module #{number}"
        wait_until(lambda: self.events.find(line) is not None, "the sound server's events")
        return self.events.find(line)

    def start_compositor(self):
        self.start(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-jikaban",
             "--idle-time=0", "--no-config"],
            stdout=self.log, stderr=self.log)
        wait_until(lambda: (self.runtime / "wayland-jikaban").exists(), "Weston's socket")

    def close(self):
        for proc in reversed(self.processes):
            stop(proc)
        self.log.close()


def play(session, player, steps, extra_env, platform):
    """Runs the player through the steps, each a miss or the finish, and returns the server's
    events from its start to its end; for a step that should be heard, waits for its stream."""
    env = dict(session.env, **extra_env)
    start = session.mark()
    game = session.start([player], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True)
    out = Lines(game.stdout)
    shown = out.next("the window")
    if shown != f"platform {platform}":
        fail(f"expected the window on {platform}, the player says {shown!r}")
    for step, heard in steps:
        before = session.mark()
        game.stdin.write(step + "\n")
        game.stdin.flush()
        if out.next(f"the {step}") != f"done {step}":
            fail(f"the player did not do the {step}")
        if heard:
            wait_until(lambda: session.events.streams(before),
                       f"the {step}'s beep to reach the sound server")
            print(f"{platform}: the {step} was heard")
    game.stdin.close()
    if game.wait(timeout=WAIT) != 0:
        fail(f"the player exited with status {game.returncode}")
    return session.events.streams(start, session.mark())


def main():
    player = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="jikaban-sound-") as root:
        session = Session(root)
        try:
            session.start_sound_server()

            # Event sounds turned off the way GNOME keeps them: no stream at all.
            config = Path(root) / "config"
            (config / "glib-2.0" / "settings").mkdir(parents=True)
            (config / "glib-2.0" / "settings" / "keyfile").write_text(
                "[org/gnome/desktop/sound]\nevent-sounds=false\n")
            quiet = play(session, player, [("miss", False), ("finish", False)],
                         {"QT_QPA_PLATFORM": "offscreen", "GSETTINGS_BACKEND": "keyfile",
                          "XDG_CONFIG_HOME": str(config)}, "offscreen")
            if quiet:
                fail(f"event sounds were off, yet the server played: {quiet}")
            print("offscreen: nothing was played with event sounds turned off")

            play(session, player, [("miss", True), ("finish", True)],
                 {"QT_QPA_PLATFORM": "offscreen"}, "offscreen")

            session.start_compositor()
            play(session, player, [("miss", True), ("finish", True)],
                 {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-jikaban"}, "wayland")
        except AssertionError:
            session.close()
            sys.stderr.write((Path(root) / "servers.log").read_text()[-4000:])
            raise
        session.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    if shutil.which("pulseaudio") is None or shutil.which("weston") is None:
        sys.exit("pulseaudio and weston are needed (scripts/packages.sh installs them)")
    sys.exit(main())
