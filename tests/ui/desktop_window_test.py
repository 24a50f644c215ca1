#!/usr/bin/python3
"""The game's window on a private Xvfb, bare or under a real window manager: scale settings from
the environment, the largest size it takes, where its frame lands, and the help window F1 opens."""
# Usage: desktop_window_test.py GAME GROUP
# GROUP: scale (the scale factor variables), maximum (a huge resize), frame (openbox and xfwm4 on
# small screens, openbox also stalled), help (the help window's size, place and kanji).
# Exit status 1 with a line for each failed case.
import ctypes
import os
import signal
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from Xlib import X, Xatom, display, error
from Xlib.protocol import event as protocol_event

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

HELP_TITLE = "遊び方"  # Qt adds " — 字花盤"
SCALE_SCREEN = (1920, 1200)  # holds the window whole at every factor tried
# The style's selected text, (48, 140, 198), as the server stores a pixel at depth 24: blue, green,
# red and a byte unused.
SELECTION_BLUE = b"\xc6\x8c\x30"


class Failure(Exception):
    pass


def poll(what, check, timeout=30.0):
    """check() until it returns something true, else Failure naming what was awaited."""
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def holds(pixels, colour):
    """Whether any pixel of a depth-24 image (four bytes each) has this colour."""
    at = pixels.find(colour)
    while at >= 0 and at % 4 != 0:
        at = pixels.find(colour, at + 1)
    return at >= 0


PR_SET_CHILD_SUBREAPER = 36


def adopt_orphans():
    """Makes this process the parent of whatever its children leave behind (xfconfd, started by
    the session bus), so that it can end them too."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def reap_orphans():
    """Ends and waits for every remaining child of this process."""
    me = str(os.getpid())
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                stat = open(f"/proc/{entry}/stat", encoding="ascii", errors="replace").read()
            except OSError:
                continue
            if stat.rsplit(")", 1)[1].split()[1] == me:
                try:
                    os.kill(int(entry), 9)
                except ProcessLookupError:
                    pass
    while True:
        try:
            if os.waitpid(-1, 0)[0] == 0:
                break
        except ChildProcessError:
            break


class Desktop:
    """An Xvfb of the given size, optionally with a window manager, and the games started on it;
    everything ends with the block."""

    def __init__(self, screen, wm=None):
        self.screen, self.wm = screen, wm
        self.procs = []

    def __enter__(self):
        self.home = tempfile.TemporaryDirectory(prefix="jikaban-desktop-")
        try:
            self.xvfb, self.name = start_xvfb(f"{self.screen[0]}x{self.screen[1]}x24")
        except RuntimeError as e:
            raise Failure(str(e)) from e
        try:
            self.dpy = display.Display(self.name)
            self.root = self.dpy.screen().root
            if self.wm is not None:
                self.start_wm()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.kill()
            proc.wait()
        if hasattr(self, "dpy"):
            self.dpy.close()
        self.xvfb.terminate()
        self.xvfb.wait()
        reap_orphans()
        self.home.cleanup()
        return False

    def env(self, extra=()):
        env = dict(os.environ, DISPLAY=self.name, HOME=self.home.name,
                   XDG_CONFIG_HOME=os.path.join(self.home.name, "config"),
                   XDG_RUNTIME_DIR=self.home.name)
        for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                     "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                     "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"):
            env.pop(name, None)
        env.update(extra)
        return env

    def start_wm(self):
        command = {"openbox": ["openbox", "--sm-disable"],
                   "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"]}[self.wm]
        if shutil.which(command[0]) is None:
            raise Failure(f"{command[0]} is not installed (scripts/packages.sh)")
        env = self.env({"NO_AT_BRIDGE": "1"})
        if self.wm == "xfwm4":
            # xfwm4 reads its settings from xfconfd, which its session bus starts on demand.
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True)
            self.procs.append(bus)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.wm_proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.procs.append(self.wm_proc)
        check = self.dpy.intern_atom("_NET_SUPPORTING_WM_CHECK")
        poll(f"{self.wm} to manage the screen",
             lambda: self.root.get_full_property(check, Xatom.WINDOW) is not None)

    def wm_answers(self):
        """Waits for the window manager to say the frame it would put around a window of ours,
        asking again until it does: a manager still starting does not yet hear the request."""
        extents = self.dpy.intern_atom("_NET_FRAME_EXTENTS")
        request = self.dpy.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
        probe = self.root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)

        def answered():
            if probe.get_full_property(extents, Xatom.CARDINAL) is not None:
                return True
            self.root.send_event(
                protocol_event.ClientMessage(window=probe, client_type=request,
                                             data=(32, [0] * 5)),
                event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            self.dpy.flush()
            return False
        try:
            poll(f"{self.wm} to answer", answered)
        finally:
            probe.destroy()
            self.dpy.flush()

    def stall_wm(self, title, act):
        """Runs act() with the window manager stopped, as one too busy to answer, and resumes it
        once a window whose title starts with `title` of the process act() returns has been
        created and the manager has stayed silent well past what the game waits for it."""
        # Stopped only once it answers from its event loop: one stopped while it is still
        # starting never takes the windows asked for meanwhile.
        self.wm_answers()
        self.wm_proc.send_signal(signal.SIGSTOP)
        try:
            proc = act()
            poll(f"a window titled {title} to be created",
                 lambda: any(self.title(w).startswith(title)
                             for w in self.windows_of(proc.pid, viewable=False)))
            # The stall itself is the case, not a wait for an outcome: the manager answers
            # nothing for a second, as one under load may.
            time.sleep(1.0)
            return proc
        finally:
            self.wm_proc.send_signal(signal.SIGCONT)

    def start_game(self, game, extra=()):
        proc = subprocess.Popen([game], env=self.env(extra), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.procs.append(proc)
        return proc

    def windows_of(self, pid, viewable=True):
        """The client windows announcing this process, wherever a manager put them: those shown,
        or with `viewable` false every one created."""
        pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        found, stack = [], [self.root]
        while stack:
            w = stack.pop()
            try:  # a window may go while it is looked at
                for child in w.query_tree().children:
                    stack.append(child)
                    prop = child.get_full_property(pid_atom, Xatom.CARDINAL)
                    if (prop is not None and prop.value[0] == pid
                            and (not viewable
                                 or child.get_attributes().map_state == X.IsViewable)
                            and self.title(child) is not None):
                        found.append(child)
            except error.XError:
                continue
        return found

    def title(self, window):
        prop = window.get_full_property(self.dpy.intern_atom("_NET_WM_NAME"),
                                        self.dpy.intern_atom("UTF8_STRING"))
        return prop.value.decode() if prop is not None else None

    def window_titled(self, pid, title, timeout=30.0):
        # Qt adds the application's display name after a dialog's title.
        return poll(f"a window titled {title}",
                    lambda: next((w for w in self.windows_of(pid)
                                  if self.title(w).startswith(title)), None), timeout)

    def main_window(self, proc):
        def check():
            if proc.poll() is not None:
                raise Failure(f"the game ended with status {proc.returncode} before its window "
                              "showed")
            return next((w for w in self.windows_of(proc.pid)
                         if not self.title(w).startswith(HELP_TITLE)), None)
        return poll("the game's window", check)

    def client_rect(self, window):
        g = window.get_geometry()
        at = window.translate_coords(self.root, 0, 0)
        return (-at.x, -at.y, g.width, g.height)

    def frame_rect(self, window):
        """The manager's frame around the window: its child of the root."""
        while True:
            parent = window.query_tree().parent
            if parent == self.root or parent is None:
                break
            window = parent
        return self.client_rect(window)

    def black_share(self, window):
        """The share of the window's pixels that are pure black: what is left of it unpainted."""
        x, y, w, h = self.client_rect(window)
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.screen[0], x + w), min(self.screen[1], y + h)
        if x1 <= x0 or y1 <= y0:
            return 1.0
        # From the root: a window reaching past the screen's edge cannot be read itself.
        data = self.root.get_image(x0, y0, x1 - x0, y1 - y0, X.ZPixmap, 0xFFFFFFFF).data
        pixels = len(data) // 4
        black = sum(1 for i in range(0, len(data), 4) if data[i:i + 3] == b"\0\0\0")
        return black / max(1, pixels)

    def client_image(self, window):
        """The window's pixels on the screen, read from the root as black_share reads them."""
        x, y, w, h = self.client_rect(window)
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.screen[0], x + w), min(self.screen[1], y + h)
        if x1 <= x0 or y1 <= y0:
            return b""
        return self.root.get_image(x0, y0, x1 - x0, y1 - y0, X.ZPixmap, 0xFFFFFFFF).data

    def settle(self, window, seconds=0.6):
        """The window's client rectangle once it has stopped changing for a moment."""
        last, since = None, time.monotonic()
        deadline = since + 20
        while time.monotonic() < deadline:
            self.dpy.sync()
            rect = self.client_rect(window)
            if rect != last:
                last, since = rect, time.monotonic()
            elif time.monotonic() - since >= seconds:
                return rect
            time.sleep(0.05)
        raise Failure(f"the window kept moving: {last}")


def xdotool(desktop, *args):
    subprocess.run(["xdotool", *map(str, args)], env=desktop.env(), check=True,
                   stdout=subprocess.DEVNULL)


def on_screen(rect, screen):
    x, y, w, h = rect
    return x >= 0 and y >= 0 and x + w <= screen[0] and y + h <= screen[1]


def rss_mib(pid):
    for line in open(f"/proc/{pid}/status", encoding="ascii"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return 0.0


def overlap(a, b):
    """How far two rectangles overlap: the lesser side of their common part (0 for none)."""
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return max(0, min(w, h))


# ---------------------------------------------------------------------------------------------


def reference_size(game):
    """The client size and black share of the game with no scale setting."""
    with Desktop(SCALE_SCREEN) as d:
        proc = d.start_game(game)
        w = d.main_window(proc)
        rect = d.settle(w)
        return rect[2:], d.black_share(w)


def group_scale(game, fail):
    design, design_black = reference_size(game)
    bad_factor = "is not a usable scale factor"
    bad_dpi = "is not a usable font resolution"
    cases = [
        # environment, expected client size as a share of the design, expected warning or None
        ({"QT_SCALE_FACTOR": "-1"}, 1.0, "QT_SCALE_FACTOR"),
        ({"QT_SCALE_FACTOR": "0"}, 1.0, "QT_SCALE_FACTOR"),
        ({"QT_SCALE_FACTOR": "inf"}, 1.0, "QT_SCALE_FACTOR"),
        ({"QT_SCALE_FACTOR": "nan"}, 1.0, "QT_SCALE_FACTOR"),
        ({"QT_SCALE_FACTOR": "1e9"}, 1.0, "QT_SCALE_FACTOR"),
        ({"QT_SCALE_FACTOR": "zwei"}, 1.0, "QT_SCALE_FACTOR"),
        ({"QT_SCALE_FACTOR": "0.5"}, 0.5, None),
        ({"QT_SCREEN_SCALE_FACTORS": "0.5"}, 0.5, None),
        ({"QT_SCREEN_SCALE_FACTORS": "0.75"}, 0.75, None),
        ({"QT_SCREEN_SCALE_FACTORS": "screen=0.5"}, 0.5, None),  # Xvfb's one output
        ({"QT_SCREEN_SCALE_FACTORS": "elsewhere=0.5"}, 1.0, None),
        ({"QT_SCREEN_SCALE_FACTORS": "1.5"}, 1.5, None),
        ({"QT_SCREEN_SCALE_FACTORS": "-2"}, 1.0, "QT_SCREEN_SCALE_FACTORS"),
        ({"QT_SCREEN_SCALE_FACTORS": "1e300"}, 1.0, "QT_SCREEN_SCALE_FACTORS"),
        ({"QT_SCALE_FACTOR": "2", "QT_SCREEN_SCALE_FACTORS": "0.5"}, 1.0, None),
        ({"QT_SCALE_FACTOR": "0.5", "QT_SCREEN_SCALE_FACTORS": "0.75"}, 0.375, None),
        # Too small to play, alone or together; too large to be painted, or held by the screen.
        ({"QT_SCALE_FACTOR": "0.1"}, 1.0, "QT_SCALE_FACTOR"),
        ({"QT_SCALE_FACTOR": "0.5", "QT_SCREEN_SCALE_FACTORS": "0.5"}, 0.5,
         "QT_SCREEN_SCALE_FACTORS"),
        ({"QT_FONT_DPI": "100000"}, 1.0, "QT_FONT_DPI"),
    ]
    for env, share, warning in cases:
        label = " ".join(f"{k}={v}" for k, v in env.items())
        with Desktop(SCALE_SCREEN) as d:
            proc = d.start_game(game, env)
            try:
                w = d.main_window(proc)
                size = d.settle(w)[2:]
                black = d.black_share(w)
            except Failure as e:
                proc.kill()
                proc.wait()
                fail(f"{label}: {e}; stderr: {proc.stderr.read().decode(errors='replace')!r}")
                continue
            want = (design[0] * share, design[1] * share)
            if abs(size[0] - want[0]) > 1.5 or abs(size[1] - want[1]) > 1.5:
                fail(f"{label}: client {size[0]}x{size[1]}, expected about "
                     f"{want[0]:.0f}x{want[1]:.0f}")
            if black > design_black + 0.05:
                fail(f"{label}: {black:.0%} of the window is black (unscaled: {design_black:.0%})")
            proc.terminate()
            proc.wait(10)
            lines = proc.stderr.read().decode(errors="replace").splitlines()
            if warning is None:
                if lines:
                    fail(f"{label}: unexpected output {lines!r}")
            elif (len(lines) != 1 or not lines[0].startswith("jikaban: ")
                  or warning not in lines[0]
                  or (bad_dpi if warning == "QT_FONT_DPI" else bad_factor) not in lines[0]):
                fail(f"{label}: expected one warning line on {warning}, got {lines!r}")


def group_maximum(game, fail):
    design, _ = reference_size(game)
    for wm in (None, "openbox"):
        with Desktop((1024, 768), wm) as d:
            proc = d.start_game(game)
            w = d.main_window(proc)
            settled = d.settle(w)
            before = rss_mib(proc.pid)
            xdotool(d, "windowsize", w.id, 32767, 32767)
            poll("the window to take the resize", lambda: d.client_rect(w) != settled)
            size = d.settle(w)[2:]
            bound = (max(4 * design[0], 1024), max(4 * design[1], 768))
            if size[0] > bound[0] or size[1] > bound[1]:
                fail(f"{wm or 'no manager'}: grew to {size[0]}x{size[1]}, above {bound}")
            grown = rss_mib(proc.pid) - before
            if grown > 200:
                fail(f"{wm or 'no manager'}: memory grew by {grown:.0f} MiB")
            if proc.poll() is not None:
                fail(f"{wm or 'no manager'}: the game ended with status {proc.returncode}")


def group_frame(game, fail):
    runs = [(wm, screen, factor, False) for wm in ("openbox", "xfwm4")
            for screen, factor in (((1024, 600), None), ((1366, 768), "1.25"), ((800, 600), None))]
    # A manager too busy to say what frame it will add before the window opens.
    runs += [("openbox", (1024, 600), None, True), ("openbox", (1366, 768), "1.25", True)]
    for wm, screen, factor, stall in runs:
        label = (f"{wm}{' stalled' if stall else ''} on {screen[0]}x{screen[1]}"
                 + (f" at {factor}" if factor else ""))
        try:
            with Desktop(screen, wm) as d:
                env = {"QT_SCALE_FACTOR": factor} if factor else {}
                if stall:
                    proc = d.stall_wm("", lambda: d.start_game(game, env))
                else:
                    proc = d.start_game(game, env)
                w = d.main_window(proc)
                d.settle(w)
                frame, client = d.frame_rect(w), d.client_rect(w)
                if not on_screen(frame, screen):
                    fail(f"{label}: frame {frame} (client {client}) is not wholly on the screen")
                if frame[1] >= client[1]:
                    fail(f"{label}: no title bar above the client: frame {frame}, client "
                         f"{client}")
        except Failure as e:
            fail(f"{label}: {e}")


def group_help(game, fail):
    cases = [
        # screen, scale factor, whether there is room beside the main window
        ((1280, 720), "2", False),
        ((1280, 720), None, False),
        ((1920, 1080), None, True),
        ((2560, 1440), "1.5", True),
    ]
    # The last: a manager too busy to say what frame it will add before the help opens.
    for wm, stall in ((None, False), ("openbox", False), ("openbox", True)):
        for screen, factor, room in cases:
            label = (f"{wm or 'no manager'}{' stalled' if stall else ''} on "
                     f"{screen[0]}x{screen[1]}" + (f" at {factor}" if factor else ""))
            with Desktop(screen, wm) as d:
                proc = d.start_game(game, {"QT_SCALE_FACTOR": factor} if factor else {})
                main = d.main_window(proc)
                d.settle(main)
                if wm:
                    xdotool(d, "windowactivate", "--sync", main.id)
                xdotool(d, "windowfocus", "--sync", main.id)
                # Qt takes the focus in: the number box, given the keyboard, selects its number.
                poll("the game to take the keyboard",
                     lambda: holds(d.client_image(main), SELECTION_BLUE), 15)
                # A real key through the server, as a player's.
                if stall:
                    d.stall_wm(HELP_TITLE, lambda: xdotool(d, "key", "F1") or proc)
                else:
                    xdotool(d, "key", "F1")
                try:
                    helpw = d.window_titled(proc.pid, HELP_TITLE, 15)
                except Failure as e:
                    fail(f"{label}: {e}")
                    continue
                d.settle(helpw)
                help_frame = d.frame_rect(helpw) if wm else d.client_rect(helpw)
                main_frame = d.frame_rect(main) if wm else d.client_rect(main)
                if not on_screen(help_frame, screen):
                    fail(f"{label}: help window {help_frame} is not wholly on the screen")
                # A device pixel or two where both edges are rounded from a fractional scale.
                if room and overlap(help_frame, main_frame) > 2:
                    fail(f"{label}: help window {help_frame} covers the game {main_frame}")


def main():
    game, group = sys.argv[1], sys.argv[2]
    adopt_orphans()
    failures = []

    def fail(message):
        print(f"FAIL {group}: {message}", flush=True)
        failures.append(message)

    try:
        {"scale": group_scale, "maximum": group_maximum, "frame": group_frame,
         "help": group_help}[group](game, fail)
    except Failure as e:
        fail(str(e))
    print(f"{group}: {len(failures)} failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
