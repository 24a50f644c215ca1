#!/usr/bin/python3
"""A miss and a finished board heard by a private sound server from the window on a private Xvfb
and natively on a headless Weston; the X bell instead, and nothing played, with event sounds turned
off, no sound server, no libcanberra or no thread to play on; and a server that stops answering,
one that never answered and one that restarts, none of which holds the game up."""
# Usage: sound_test.py PLAYER SERVER [CHECK]...
# PLAYER is tests/sound/sound_player; SERVER is the Pulse server desktops run: pulseaudio, or
# pipewire (PipeWire with its session manager and pipewire-pulse, as Debian's GNOME has it).
# CHECKs name the checks to run, in their order below; all of them by default.
# Everything runs in a private runtime directory and home, the game with no session bus, and every
# process started here is ended here.
import os
import queue
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "desktop"))
from xsettings_owner import XSettingsOwner  # noqa: E402
from xvfb_display import start_xvfb  # noqa: E402

WAIT = 15.0  # seconds for any one thing to happen; a healthy run takes well under one
# Seconds within which a beep the sound server does not start rings the X bell, and a closed
# window's process ends, however the server behaves. The game allows itself a fraction of this;
# the rest is for a loaded machine. A server that has stopped answering holds a client for 30 s.
PROMPT = 5.0


def fail(message):
    raise AssertionError(message)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGCONT)  # a server the test stopped must be able to end
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def wait_until(probe, what, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            fail(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(0.05)


class Lines:
    """A process's output lines, read on a thread so that waiting for one can time out; echo
    passes each line on to a stream as well."""

    def __init__(self, stream, echo=None):
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, args=(stream, echo), daemon=True).start()

    def _read(self, stream, echo):
        for line in stream:
            if echo is not None:
                echo.write(line)
                echo.flush()
            self.seen.append(line.rstrip("\n"))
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

    def count(self):
        with self.lock:
            return len(self.seen)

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
    """A private runtime directory and home, a sound server with a null sink found there the way
    desktop clients find it, and `pactl subscribe` watching the streams played to it."""

    def __init__(self, root, server):
        self.root = Path(root)
        self.server = server
        self.runtime = self.root / "runtime"
        (self.runtime / "pulse").mkdir(parents=True, mode=0o700)
        self.runtime.chmod(0o700)
        (self.root / "home").mkdir()
        self.env = {
            k: v
            for k, v in os.environ.items()
            if not k.startswith(("PULSE_", "DBUS_", "WAYLAND_", "GSETTINGS_", "XDG_CONFIG",
                                 "PIPEWIRE_"))
            and k not in ("DISPLAY", "QT_QPA_PLATFORM")
        }
        self.env.update(XDG_RUNTIME_DIR=str(self.runtime), HOME=str(self.root / "home"))
        self.processes = []
        self.log = open(self.root / "servers.log", "w")
        self.bells = None
        self.pulse = self.watcher = None

    def start(self, args, **kwargs):
        proc = subprocess.Popen(args, env=kwargs.pop("env", self.env), **kwargs)
        self.processes.append(proc)
        return proc

    def answers(self):
        return subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=WAIT).returncode == 0

    def start_sound_server(self):
        if self.server == "pipewire":
            # PipeWire's session manager links each stream to the sink, and wants a session bus
            # for that; the game is given none, as before.
            bus = f"unix:path={self.runtime}/bus"
            self.pipewire_env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=bus)
            self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={bus}"],
                       stdout=self.log, stderr=self.log)
            wait_until(lambda: (self.runtime / "bus").exists(), "the session bus")
            self.start(["pipewire"], env=self.pipewire_env, stdout=self.log, stderr=self.log)
            wait_until(lambda: (self.runtime / "pipewire-0").exists(), "PipeWire's socket")
            self.start(["wireplumber"], env=self.pipewire_env, stdout=self.log, stderr=self.log)
        self.start_pulse_server()

    def start_pulse_server(self):
        """The Pulse server clients connect to, with the null sink, and the watcher."""
        if self.server == "pipewire":
            self.pulse = self.start(["pipewire-pulse"], env=self.pipewire_env, stdout=self.log,
                                    stderr=self.log)
            wait_until(self.answers, "pipewire-pulse to answer")
            # Its modules live in it: a restarted pipewire-pulse needs the sink again.
            subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=jikaban_test"],
                           env=self.env, stdout=subprocess.DEVNULL, check=True, timeout=WAIT)

            def sink_is_default():
                info = subprocess.run(["pactl", "get-default-sink"], env=self.env,
                                      stdout=subprocess.PIPE, text=True, timeout=WAIT)
                return info.stdout.strip() == "jikaban_test"

            wait_until(sink_is_default, "the session manager to choose the null sink")
        else:
            # As root too: -n loads no default script, so only these modules; no D-Bus, no idle
            # exit.
            socket_path = self.runtime / "pulse" / "native"
            self.pulse = self.start(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                 "--log-target=stderr", "-L", "module-null-sink sink_name=jikaban_test",
                 "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket_path}"],
                stdout=self.log, stderr=self.log)
            wait_until(self.answers, "PulseAudio to answer")
        self.watcher = self.start(["pactl", "subscribe"], stdout=subprocess.PIPE, text=True)
        self.events = Events(self.watcher.stdout)
        self.mark()  # the watcher is listening once it sees this

    def restart_pulse_server(self):
        """The Pulse server killed outright, as a crash leaves it, and started afresh."""
        self.pulse.kill()
        self.pulse.wait()
        stop(self.watcher)
        (self.runtime / "pulse" / "native").unlink(missing_ok=True)
        self.start_pulse_server()

    def mark(self):
        """A point in the server's events: everything a client did before this call comes
        before it, as the server handles its clients' requests in order. The module's event is
        looked for only among those after the load: pipewire-pulse gives a freed module number
        out again."""
        found = []

        def seen():
            # Made again until seen: the watcher subscribes a moment after it starts.
            since = self.events.count()
            number = subprocess.run(
                ["pactl", "load-module", "module-null-sink", "sink_name=jikaban_mark"],
                env=self.env, stdout=subprocess.PIPE, text=True, check=True,
                timeout=WAIT).stdout.strip()
            subprocess.run(["pactl", "unload-module", number], env=self.env, check=True,
                           timeout=WAIT)
            line = f"Event 'new' on module #{number}"
            for _ in range(20):
                at = self.events.find(line, since)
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


class Game:
    """The player running the game's window, driven one step at a time, its error output kept
    and passed on."""

    def __init__(self, session, platform, extra_env):
        self.session, self.platform = session, platform
        self.proc = session.start([PLAYER], env=dict(session.env, **extra_env),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        self.out = Lines(self.proc.stdout)
        self.err = Lines(self.proc.stderr, echo=sys.stderr)
        shown = self.out.next("the window")
        if shown != f"platform {platform}":
            fail(f"expected the window on {platform}, the player says {shown!r}")
        # Nothing of the sound is loaded before the first beep: start-up does not pay for it.
        if "libcanberra" in Path(f"/proc/{self.proc.pid}/maps").read_text():
            fail(f"{platform}: libcanberra was loaded before the first beep")

    def do(self, step):
        self.proc.stdin.write(step + "\n")
        self.proc.stdin.flush()
        if self.out.next(f"the {step}") != f"done {step}":
            fail(f"the player did not do the {step}")

    def close(self, within=WAIT):
        """Closes the window and waits for the process to end."""
        self.proc.stdin.close()
        try:
            status = self.proc.wait(timeout=within)
        except subprocess.TimeoutExpired:
            fail(f"{self.platform}: the process lived on {within:g} s after its window closed")
        if status != 0:
            fail(f"the player exited with status {status}")

    def errors(self, word):
        return [line for line in list(self.err.seen) if word in line]


def heard(session, step, before):
    wait_until(lambda: session.events.streams(before),
               f"the {step}'s beep to reach the sound server")


def rung(session, step, x_before, timeout=WAIT):
    wait_until(lambda: session.bells.count(Bells.BELL, x_before),
               f"the {step}'s beep to ring the X bell", timeout)


def play(session, platform, extra_env, sound, bell):
    """Runs the player through a miss and the finish. sound: each reaches the sound server as a
    stream, else none does; bell: each rings the X bell, else none does (X11 only)."""
    start, x_start = session.mark(), bell is not None and session.bells.mark()
    game = Game(session, platform, extra_env)
    for step in ("miss", "finish"):
        before, x_before = session.mark(), bell and session.bells.mark()
        game.do(step)
        if sound:
            heard(session, step, before)
        if bell:
            rung(session, step, x_before)
    game.close()
    streams = session.events.streams(start, session.mark())
    if not sound and streams:
        fail(f"{platform}: the sound server should have played nothing, yet played {streams}")
    if bell is False and session.bells.count(Bells.BELL, x_start, session.bells.mark()):
        fail(f"{platform}: the X bell rang beside the sound")
    print(f"{platform}: streams played {len(streams)}, X bell "
          f"{'rung' if bell else 'silent' if bell is False else 'absent'}")
    return game


def bell_only(session, env, steps, what):
    """Each step rings the X bell promptly, as a miss does where the desktop's sound cannot be
    played."""
    game = Game(session, "xcb", env)
    for step in steps:
        x_before = session.bells.mark()
        game.do(step)
        rung(session, step, x_before, PROMPT)
    game.close(PROMPT)
    print(f"{what}: the X bell rang for each of {len(steps)} beeps")
    return game


def check_logged_once(game, word, what):
    lines = game.errors(word)
    if len(lines) != 1:
        fail(f"{what}: expected one line on stderr about it, got {lines}")


def check_silent_server(session, x11):
    """A socket that takes the connection and never answers, as a server that hangs before its
    first reply does: the first beep rings the X bell at once, not when the client gives up."""
    path = session.root / "silent"
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(str(path))
    listener.listen(8)
    taken = []
    threading.Thread(target=lambda: taken.append(listener.accept()), daemon=True).start()
    try:
        bell_only(session, dict(x11, PULSE_SERVER=f"unix:{path}"), ["miss", "miss", "finish"],
                  "a server that never answers")
        if not taken:
            fail("the game never connected to the silent server")
    finally:
        for connection, _ in taken:
            connection.close()
        listener.close()


def check_stopped_server(session, x11):
    """A server that stops answering once the game is connected (SIGSTOP): each later beep rings
    the X bell at once, and the closed window's process ends at once."""
    game = Game(session, "xcb", x11)
    before = session.mark()
    game.do("miss")
    heard(session, "miss", before)
    session.pulse.send_signal(signal.SIGSTOP)
    try:
        for _ in range(2):
            x_before = session.bells.mark()
            game.do("miss")
            rung(session, "miss with the server stopped", x_before, PROMPT)
        game.close(PROMPT)
    finally:
        session.pulse.send_signal(signal.SIGCONT)
    wait_until(session.answers, "the server to answer again")
    print("a stopped server: the X bell rang at once, and the process ended at once")


def check_restarted_server(session, x11):
    """A server killed and started again while the game runs: the first beep after it is heard
    through the new server, not rung as the X bell."""
    game = Game(session, "xcb", x11)
    before = session.mark()
    game.do("miss")
    heard(session, "miss", before)
    session.restart_pulse_server()
    before, x_before = session.mark(), session.bells.mark()
    game.do("miss")
    heard(session, "first miss after the restart", before)
    game.close()
    if session.bells.count(Bells.BELL, x_before, session.bells.mark()):
        fail("the first miss after the restart rang the X bell")
    print("a restarted server: the first miss after it was heard")


def check_sound(session, x11):
    """The desktop's own sound, and no X bell beside it."""
    play(session, "xcb", x11, sound=True, bell=False)


def check_gsettings_off(session, x11):
    """Event sounds turned off the way GNOME keeps them: the X bell, as before."""
    config = session.root / "config"
    (config / "glib-2.0" / "settings").mkdir(parents=True, exist_ok=True)
    (config / "glib-2.0" / "settings" / "keyfile").write_text(
        "[org/gnome/desktop/sound]\nevent-sounds=false\n")
    play(session, "xcb", dict(x11, GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=str(config)),
         sound=False, bell=True)


def check_xsettings(session, x11):
    """Event sounds as an X desktop publishes them (Xfce's settings daemon): off rings the X bell;
    on is heard, even where GSettings says off, as GTK applications on X11 follow the XSettings
    one too."""
    owner = XSettingsOwner(session.display, {"Net/EnableEventSounds": 0})
    try:
        play(session, "xcb", x11, sound=False, bell=True)
    finally:
        owner.close()
    config = session.root / "config"
    (config / "glib-2.0" / "settings").mkdir(parents=True, exist_ok=True)
    (config / "glib-2.0" / "settings" / "keyfile").write_text(
        "[org/gnome/desktop/sound]\nevent-sounds=false\n")
    owner = XSettingsOwner(session.display, {"Net/EnableEventSounds": 1})
    try:
        play(session, "xcb", dict(x11, GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=str(config)),
             sound=True, bell=False)
    finally:
        owner.close()


def check_no_server(session, x11):
    """No sound server answers (nor an ALSA device, which libcanberra would try next)."""
    alsa = session.root / "no-alsa.conf"
    alsa.write_text("")
    play(session, "xcb",
         dict(x11, PULSE_SERVER=f"unix:{session.root}/nothing", ALSA_CONFIG_PATH=str(alsa)),
         sound=False, bell=True)


def check_no_libcanberra(session, x11):
    """libcanberra that will not load, as where it is not installed: the X bell, and the reason
    said once."""
    libraries = session.root / "lib"
    libraries.mkdir(exist_ok=True)
    (libraries / "libcanberra.so.0").write_bytes(b"")
    game = bell_only(session, dict(x11, LD_LIBRARY_PATH=str(libraries)), ["miss", "miss"],
                     "no libcanberra")
    check_logged_once(game, "libcanberra", "no libcanberra")


def check_no_thread(session, x11):
    """No thread for the sound: the X bell, the reason said once, and the game goes on; the next
    beep finds its thread and is heard."""
    game = Game(session, "xcb", x11)
    x_before = session.bells.mark()
    game.do("nothread")
    rung(session, "beep without a thread", x_before, PROMPT)
    before = session.mark()
    game.do("miss")
    heard(session, "miss after it", before)
    game.close()
    check_logged_once(game, "thread", "no thread")
    print("no thread: the X bell, then the sound")


def check_wayland(session, x11):
    """Heard natively on Wayland, where there is no X bell."""
    session.start_compositor()
    # Qt 6.4's Wayland platform leaves a few of its display proxies allocated at exit
    # (libwayland-client, 560 bytes in 7 objects): a sanitized player would fail on them.
    play(session, "wayland",
         {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-jikaban",
          "LSAN_OPTIONS": suppressing_leaks_of("libwayland-client.so", session.root)},
         sound=True, bell=None)


CHECKS = {
    "sound": check_sound,
    "gsettings-off": check_gsettings_off,
    "xsettings": check_xsettings,
    "no-server": check_no_server,
    "no-libcanberra": check_no_libcanberra,
    "no-thread": check_no_thread,
    "silent-server": check_silent_server,
    "stopped-server": check_stopped_server,
    "restarted-server": check_restarted_server,
    "wayland": check_wayland,
}


def main(server, names):
    with tempfile.TemporaryDirectory(prefix="jikaban-sound-") as root:
        session = Session(root, server)
        try:
            session.start_sound_server()
            session.start_x_server()
            x11 = {"QT_QPA_PLATFORM": "xcb", "DISPLAY": session.display}
            for name in names:
                CHECKS[name](session, x11)
        except BaseException:
            session.close()
            sys.stderr.write((Path(root) / "servers.log").read_text()[-4000:])
            raise
        session.close()
    return 0


def suppressing_leaks_of(library, root):
    """LSAN_OPTIONS that also pass over what LIBRARY leaves allocated at exit, keeping any
    suppressions already given. Only a sanitized build reads it."""
    options = [o for o in os.environ.get("LSAN_OPTIONS", "").split(":") if o]
    given = [o for o in options if o.startswith("suppressions=")]
    rules = Path(given[-1].split("=", 1)[1]).read_text() if given else ""
    path = Path(root) / "lsan.supp"
    path.write_text(f"{rules}\nleak:{library}\n")
    return ":".join([o for o in options if o not in given] + [f"suppressions={path}"])


SERVERS = {"pulseaudio": ["pulseaudio"],
           "pipewire": ["pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon"]}

if __name__ == "__main__":
    PLAYER, SERVER = sys.argv[1], sys.argv[2]
    unknown = [name for name in sys.argv[3:] if name not in CHECKS]
    if unknown:
        sys.exit(f"unknown checks {unknown}; there are {list(CHECKS)}")
    missing = [p for p in SERVERS[SERVER] + ["pactl", "weston"] if shutil.which(p) is None]
    if missing:
        sys.exit(f"{', '.join(missing)} needed (scripts/packages.sh installs them)")
    sys.exit(main(SERVER, sys.argv[3:] or list(CHECKS)))
