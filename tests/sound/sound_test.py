#!/usr/bin/python3
"""A miss and a finished board heard by a private PulseAudio from the window on a private Xvfb and
natively on a headless Weston; the X bell instead, and nothing played, with event sounds turned
off or no sound server."""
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

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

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


class Bells:
    """The X bells that clients of a display ring, seen through the RECORD extension: Bell
    requests, and GetPointerControl requests of its own as marks in their order."""

    BELL, MARK = 104, 106

    def __init__(self, name):
        from Xlib import display
        from Xlib.ext import record

        self.requests = []
        self.lock = threading.Lock()
        self.control = display.Display(name)
        self.context = self.control.record_create_context(
            0, [record.AllClients],
            [{"core_requests": (self.BELL, self.MARK), "core_replies": (0, 0),
              "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0),
              "delivered_events": (0, 0), "device_events": (0, 0), "errors": (0, 0),
              "client_started": False, "client_died": False}])
        self.control.sync()
        recorder = display.Display(name)

        def recorded(reply):
            if reply.category != record.FromClient:
                return
            data, at = bytes(reply.data), 0
            with self.lock:
                while at + 4 <= len(data):
                    self.requests.append(data[at])
                    at += 4 * max(1, int.from_bytes(data[at + 2:at + 4], "little"))

        threading.Thread(target=recorder.record_enable_context, args=(self.context, recorded),
                         daemon=True).start()
        self.mark()

    def mark(self):
        """A point in the display's requests: all a client sent before this call come before it."""
        marks = self.count(self.MARK)

        def seen():
            # Sent again until seen: the recording starts a moment after the first mark.
            self.control.get_pointer_control()
            return self.count(self.MARK) > marks

        wait_until(seen, "the X server's recording")
        with self.lock:
            return len(self.requests)

    def count(self, opcode, start=0, end=None):
        with self.lock:
            return self.requests[start:end].count(opcode)

    def close(self):
        self.control.record_disable_context(self.context)
        self.control.record_free_context(self.context)
        self.control.close()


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
        self.bells = None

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
        found = []

        def seen():
            # Made again until seen: the watcher subscribes a moment after it starts.
            number = subprocess.run(
                ["pactl", "load-module", "module-null-sink", "sink_name=jikaban_mark"],
                env=self.env, stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
            subprocess.run(["pactl", "unload-module", number], env=self.env, check=True)
            line = f"Event 'new' on module #{number}"
            for _ in range(20):
                at = self.events.find(line)
                if at is not None:
                    found.append(at)
                    return True
                time.sleep(0.05)
            return False

        wait_until(seen, "the sound server's events")
        return found[0]

    def start_compositor(self):
        self.start(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-jikaban",
             "--idle-time=0", "--no-config"],
            stdout=self.log, stderr=self.log)
        wait_until(lambda: (self.runtime / "wayland-jikaban").exists(), "Weston's socket")

    def start_x_server(self):
        xvfb, self.display = start_xvfb(log=self.log)
        self.processes.append(xvfb)
        self.bells = Bells(self.display)

    def close(self):
        if self.bells is not None:
            self.bells.close()
        for proc in reversed(self.processes):
            stop(proc)
        self.log.close()


def play(session, player, platform, extra_env, heard, rung):
    """Runs the player through a miss and the finish. heard: each reaches the sound server as a
    stream, else none does; rung: each rings the X bell, else none does (X11 only)."""
    env = dict(session.env, **extra_env)
    start, x_start = session.mark(), rung is not None and session.bells.mark()
    game = session.start([player], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True)
    out = Lines(game.stdout)
    shown = out.next("the window")
    if shown != f"platform {platform}":
        fail(f"expected the window on {platform}, the player says {shown!r}")
    # Nothing of the sound is loaded before the first beep: start-up does not pay for it.
    if "libcanberra" in Path(f"/proc/{game.pid}/maps").read_text():
        fail(f"{platform}: libcanberra was loaded before the first beep")
    for step in ("miss", "finish"):
        before, x_before = session.mark(), rung and session.bells.mark()
        game.stdin.write(step + "\n")
        game.stdin.flush()
        if out.next(f"the {step}") != f"done {step}":
            fail(f"the player did not do the {step}")
        if heard:
            wait_until(lambda: session.events.streams(before),
                       f"the {step}'s beep to reach the sound server")
        if rung:
            wait_until(lambda: session.bells.count(Bells.BELL, x_before),
                       f"the {step}'s beep to ring the X bell")
    game.stdin.close()
    if game.wait(timeout=WAIT) != 0:
        fail(f"the player exited with status {game.returncode}")
    streams = session.events.streams(start, session.mark())
    if not heard and streams:
        fail(f"{platform}: the sound server should have played nothing, yet played {streams}")
    if rung is False and session.bells.count(Bells.BELL, x_start, session.bells.mark()):
        fail(f"{platform}: the X bell rang beside the sound")
    print(f"{platform}: streams played {len(streams)}, X bell "
          f"{'rung' if rung else 'silent' if rung is False else 'absent'}")


def suppressing_leaks_of(library, root):
    """LSAN_OPTIONS that also pass over what LIBRARY leaves allocated at exit, keeping any
    suppressions already given. Only a sanitized build reads it."""
    options = [o for o in os.environ.get("LSAN_OPTIONS", "").split(":") if o]
    given = [o for o in options if o.startswith("suppressions=")]
    rules = Path(given[-1].split("=", 1)[1]).read_text() if given else ""
    path = Path(root) / "lsan.supp"
    path.write_text(f"{rules}\nleak:{library}\n")
    return ":".join([o for o in options if o not in given] + [f"suppressions={path}"])


def main():
    player = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="jikaban-sound-") as root:
        session = Session(root)
        try:
            session.start_sound_server()
            session.start_x_server()
            x11 = {"QT_QPA_PLATFORM": "xcb", "DISPLAY": session.display}

            # The desktop's own sound, and no X bell beside it.
            play(session, player, "xcb", x11, heard=True, rung=False)

            # Event sounds turned off the way GNOME keeps them: the X bell, as before.
            config = Path(root) / "config"
            (config / "glib-2.0" / "settings").mkdir(parents=True)
            (config / "glib-2.0" / "settings" / "keyfile").write_text(
                "[org/gnome/desktop/sound]\nevent-sounds=false\n")
            play(session, player, "xcb",
                 dict(x11, GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=str(config)),
                 heard=False, rung=True)

            # No sound server answers (nor an ALSA device, which libcanberra would try next).
            alsa = Path(root) / "no-alsa.conf"
            alsa.write_text("")
            play(session, player, "xcb",
                 dict(x11, PULSE_SERVER=f"unix:{root}/nothing", ALSA_CONFIG_PATH=str(alsa)),
                 heard=False, rung=True)

            session.start_compositor()
            # Qt 6.4's Wayland platform leaves a few of its display proxies allocated at exit
            # (libwayland-client, 560 bytes in 7 objects): a sanitized player would fail on them.
            play(session, player, "wayland",
                 {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-jikaban",
                  "LSAN_OPTIONS": suppressing_leaks_of("libwayland-client.so", root)},
                 heard=True, rung=None)
        except BaseException:
            session.close()
            sys.stderr.write((Path(root) / "servers.log").read_text()[-4000:])
            raise
        session.close()
    return 0


if __name__ == "__main__":
    if shutil.which("pulseaudio") is None or shutil.which("weston") is None:
        sys.exit("pulseaudio and weston are needed (scripts/packages.sh installs them)")
    sys.exit(main())
