#!/usr/bin/env python3
"""Start-up bench: time to a drawn window and idle memory, the game against a bare Qt floor and
the Debian sudoku games, on a private Xvfb. Python standard library only; X is read through
libX11 with ctypes.

Time to window: from just before exec to the first frame of the subject's top-level window.
The window's map is taken from the MapNotify event on the root window (SubstructureNotify, no
polling). "Drawn" is then checked every millisecond by reading three one-pixel rows of the
window (at 30 %, 50 % and 70 % of its height, so the middle one crosses the board): an X window
that nobody has drawn into is one flat colour (the server's black root shows through or its
background pixel fills it), and the first frame of any of the subjects has at least three
distinct colours there. Qt, GTK and the puzzle collection all put a frame on screen in one
flush, so the first multi-coloured sample is that frame.

Idle memory: VmRSS from /proc two seconds after the window is drawn.

Conditions (--condition, repeatable; default all): where the subjects start.
  bare     X11 with no desktop at all;
  gnome    X11 as in a GNOME session: XDG_CURRENT_DESKTOP=GNOME (so Qt picks its GTK 3 platform
           theme, qt6-gtk-platformtheme, when installed) and a settings daemon publishing
           GNOME's XSettings;
  xfce     X11 as in an Xfce session: XDG_CURRENT_DESKTOP=XFCE and Xfce's XSettings;
  kde      X11 as in a Plasma session: XDG_CURRENT_DESKTOP=KDE, KDE_FULL_SESSION, and the
           XSettings Plasma publishes for GTK programs;
  wayland  a headless Weston, QT_QPA_PLATFORM=wayland. There is no X server to watch, so the
           frame is the first buffer the subject attaches and commits to a surface, read from
           the protocol log the client library writes with WAYLAND_DEBUG=client (the same
           small overhead for every subject);
  wayland-gnome  the same Weston as in a GNOME Wayland session: XDG_CURRENT_DESKTOP=GNOME, so
           Qt picks its GTK 3 theme, and GNOME's compositor likewise offers no server-side
           decorations;
  sway     a headless sway, which offers server-side decorations (xdg-decoration); windows
           float at their own size.
Each condition's floor runs in the same rounds, so every ratio compares like with like.

Instructions (--callgrind): each subject once under each condition in valgrind's callgrind,
stopped as soon as its first frame is seen; instruction counts hold on a loaded machine where
times do not.

Runs are interleaved (A B C A B C ...) after one warm-up round that is not counted, and every
figure is also given as a ratio to the bare Qt floor of the same run.
"""

import argparse
import contextlib
import re
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from datetime import datetime, timezone
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts"))
from wayland_compositor import COMPOSITORS  # noqa: E402
from xvfb_display import start_xvfb  # noqa: E402

REPO = Path(__file__).resolve().parent.parent

# --- Xlib through ctypes -------------------------------------------------------------------

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("override_redirect", ctypes.c_int),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class X:
    """One connection to the bench's X server, watching the root window's children."""

    def __init__(self, display):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib = self.lib
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XGetWindowAttributes.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        lib.XGetImage.restype = ctypes.c_void_p
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XGetPixel.restype = ctypes.c_ulong
        lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.c_void_p]
        # A window can vanish between its map and our read; that must not end the bench.
        self._ignore = ERROR_HANDLER(lambda _d, _e: 0)
        lib.XSetErrorHandler(self._ignore)
        self.dpy = lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        self.root = lib.XDefaultRootWindow(self.dpy)
        lib.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        lib.XSync(self.dpy, 1)  # start from an empty queue
        self.fd = lib.XConnectionNumber(self.dpy)

    def drain(self):
        """Every event now queued; returns the MapNotify events as (window, override_redirect)."""
        maps = []
        ev = XEvent()
        while self.lib.XPending(self.dpy):
            self.lib.XNextEvent(self.dpy, ctypes.byref(ev))
            if ev.type == MAP_NOTIFY:
                maps.append((ev.xmap.window, bool(ev.xmap.override_redirect)))
        return maps

    def wait(self, seconds):
        if not self.lib.XPending(self.dpy):
            select.select([self.fd], [], [], max(0.0, seconds))

    def size(self, window):
        attrs = XWindowAttributes()
        if not self.lib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attrs)):
            return 0, 0
        return attrs.width, attrs.height

    def row_colours(self, window, width, y, step=2):
        image = self.lib.XGetImage(self.dpy, window, 0, y, width, 1, ALL_PLANES, Z_PIXMAP)
        if not image:
            return set()
        try:
            return {self.lib.XGetPixel(image, x, 0) & 0xFFFFFF for x in range(0, width, step)}
        finally:
            self.lib.XDestroyImage(image)

    def drawn(self, window):
        width, height = self.size(window)
        if width == 0:
            return False
        colours = set()
        for fraction in (0.3, 0.5, 0.7):
            colours |= self.row_colours(window, width, int(height * fraction))
        return len(colours) >= 3


# --- subjects -----------------------------------------------------------------------------

def find_exe(*names):
    for name in names:
        found = shutil.which(name, path="/usr/games:/usr/bin")
        if found:
            return found
    return None


def default_subjects(build):
    subjects = [
        ("bare Qt floor", [str(build / "bench" / "jikaban_floor")], {}),
        ("字花盤", [str(build / "src" / "ui" / "jikaban")], {}),
        ("Qt, no text at all", [str(build / "bench" / "jikaban_floor_empty")], {}),
    ]
    for label, names in (("Solo (sgt-puzzles)", ("sgt-solo", "solo")),
                         ("GNOME Sudoku", ("gnome-sudoku",)),
                         ("KSudoku", ("ksudoku",))):
        exe = find_exe(*names)
        if exe:
            subjects.append((label, [exe], {}))
        else:
            print(f"skipping {label}: not installed", file=sys.stderr)
    return subjects


# --- one run ------------------------------------------------------------------------------

def cpu_ms(pid):
    """CPU time of a process's live threads so far, in ms, from the scheduler's nanosecond
    accounting (/proc/PID/task/*/schedstat); user plus system time in kernel ticks where the
    kernel does not keep it."""
    total_ns = 0
    try:
        for task in Path(f"/proc/{pid}/task").iterdir():
            total_ns += int((task / "schedstat").read_text().split()[0])
        return total_ns / 1e6
    except (OSError, ValueError, IndexError):
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def rss_mib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return float("nan")


def stop(proc):
    """Ends the subject and anything it started: they share the process group made for it."""
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=3)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def wait_x_frame(x, proc, start, timeout):
    """(map time, frame time) of the subject's main window on X, or None."""
    window = None
    mapped = None
    while time.monotonic() - start < timeout:
        x.wait(0.001)
        for win, override in x.drain():
            if window is None and not override:
                w, h = x.size(win)
                if w >= 200 and h >= 200:  # the main window, not a tooltip or splash
                    window, mapped = win, time.monotonic()
        if window is not None and x.drawn(window):
            return mapped, time.monotonic()
        if proc.poll() is not None:
            return None
    return None


ATTACH = re.compile(r"-> wl_surface@(\d+)\.attach\(wl_buffer@\d+")
COMMIT = re.compile(r"-> wl_surface@(\d+)\.commit\(\)")
TOPLEVEL = re.compile(r"-> xdg_surface@\d+\.get_toplevel\(")


def wait_wayland_frame(proc, start, timeout):
    """(toplevel time, frame time) from the client's protocol log: the frame is the first commit
    of a surface that had a buffer attached, after the toplevel was asked for."""
    fd = proc.stderr.fileno()
    os.set_blocking(fd, False)
    pending = b""
    toplevel = None
    attached = set()
    while time.monotonic() - start < timeout:
        ready, _, _ = select.select([fd], [], [], 0.05)
        chunk = os.read(fd, 65536) if ready else b""
        if ready and not chunk:
            return None
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for raw in lines:
            line = raw.decode(errors="replace")
            if toplevel is None:
                if TOPLEVEL.search(line):
                    toplevel = time.monotonic()
                continue
            m = ATTACH.search(line)
            if m:
                attached.add(m.group(1))
                continue
            m = COMMIT.search(line)
            if m and m.group(1) in attached:
                return toplevel, time.monotonic()
    return None


def drain_later(proc):
    """Keeps reading the protocol log so the subject never blocks on a full pipe."""
    def loop():
        try:
            while proc.stderr.read(65536):
                pass
        except (OSError, ValueError):
            pass
    threading.Thread(target=loop, daemon=True).start()


def run_once(x, argv, env, timeout, settle, wayland=False, wrapper=()):
    if x is not None:
        x.drain()
    start = time.monotonic()
    if wayland:
        env = {**env, "WAYLAND_DEBUG": "client"}
    proc = subprocess.Popen([*wrapper, *argv], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE if wayland else subprocess.DEVNULL,
                            start_new_session=True)
    try:
        seen = (wait_wayland_frame(proc, start, timeout) if wayland
                else wait_x_frame(x, proc, start, timeout))
        if seen is None:
            return None
        mapped, drawn = seen
        if wayland:
            drain_later(proc)
        cpu = cpu_ms(proc.pid)
        if settle:
            time.sleep(settle)
        rss = rss_mib(proc.pid)
        maps = Path(f"/proc/{proc.pid}/maps").read_text() if settle else ""
        return {"map": (mapped - start) * 1000, "window": (drawn - start) * 1000, "cpu": cpu,
                "rss": rss, "gl": any(lib in maps for lib in GL_LIBRARIES)}
    finally:
        stop(proc)


# A GL driver: what the window must not map where it draws in software.
GL_LIBRARIES = ("libEGL_mesa", "libGLX_mesa", "libLLVM", "_dri.so", "libgallium")


# --- reporting ----------------------------------------------------------------------------

def summary(values):
    return statistics.median(values), min(values), max(values)


def table(results, floor_label, bare_floor=None, instructions=None):
    """One condition's table; memory is also compared with the floor's in a bare X session,
    the goal's reference, when that was measured."""
    head = ("| subject | time to drawn window, ms: median (min–max) | × floor | map, ms | "
            "CPU to window, ms | idle RSS, MiB: median (min–max) | × floor | × bare floor |")
    rule = "|---|---|---|---|---|---|---|---|"
    if instructions is not None:
        head += " instructions to frame | × floor |"
        rule += "---|---|"
    lines = [head, rule]
    floor = results.get(floor_label)
    floor_t = statistics.median(r["window"] for r in floor) if floor else None
    floor_m = statistics.median(r["rss"] for r in floor) if floor else None
    bare_m = statistics.median(r["rss"] for r in bare_floor) if bare_floor else None
    floor_i = (instructions or {}).get(floor_label)
    for label, runs in results.items():
        if not runs:
            lines.append(f"| {label} | no window |" + " |" * (rule.count("|") - 3))
            continue
        t, t0, t1 = summary([r["window"] for r in runs])
        mp = statistics.median(r["map"] for r in runs)
        cpu = statistics.median(r["cpu"] for r in runs)
        m, m0, m1 = summary([r["rss"] for r in runs])
        rt = f"{t / floor_t:.2f}" if floor_t else "–"
        rm = f"{m / floor_m:.2f}" if floor_m else "–"
        rb = f"{m / bare_m:.2f}" if bare_m else "–"
        gl = " (GL driver mapped)" if any(r.get("gl") for r in runs) else ""
        row = (f"| {label} | {t:.0f} ({t0:.0f}–{t1:.0f}) | {rt} | {mp:.0f} | {cpu:.0f} | "
               f"{m:.1f} ({m0:.1f}–{m1:.1f}){gl} | {rm} | {rb} |")
        if instructions is not None:
            n = instructions.get(label)
            row += (f" {n / 1e6:.1f} M | {n / floor_i:.2f} |" if n and floor_i
                    else (f" {n / 1e6:.1f} M | – |" if n else " – | – |"))
        lines.append(row)
    return "\n".join(lines)


# --- the private X server and session bus -------------------------------------------------

def start_session_bus(env):
    """A private session bus, as a desktop has; GNOME and KDE programs expect one."""
    if not shutil.which("dbus-daemon"):
        return None
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    env["DBUS_SESSION_BUS_ADDRESS"] = proc.stdout.readline().strip()
    return proc


def parse_env(text):
    pairs = [p for p in text.split(",") if p]
    return dict(p.split("=", 1) for p in pairs)


# What each desktop publishes to X clients through its settings daemon (gsd-xsettings,
# xfsettingsd, Plasma's xsettingsd), as far as it concerns a toolkit starting up.
GNOME_XSETTINGS = {"Net/ThemeName": "Adwaita", "Net/IconThemeName": "Adwaita",
                   "Gtk/FontName": "Cantarell 11", "Gtk/CursorThemeName": "Adwaita",
                   "Net/DoubleClickTime": 400, "Net/CursorBlink": 1, "Net/CursorBlinkTime": 1200,
                   "Net/EnableEventSounds": 1, "Net/SoundThemeName": "freedesktop",
                   "Xft/DPI": 98304, "Xft/Antialias": 1, "Xft/Hinting": 1,
                   "Xft/HintStyle": "hintslight", "Xft/RGBA": "rgb"}
XFCE_XSETTINGS = {**GNOME_XSETTINGS, "Net/ThemeName": "Adwaita", "Gtk/FontName": "Sans 10",
                  "Net/IconThemeName": "elementary-xfce-dark", "Net/DoubleClickTime": 250}
KDE_XSETTINGS = {"Net/ThemeName": "Breeze", "Net/IconThemeName": "breeze",
                 "Gtk/FontName": "Noto Sans,  10", "Gtk/CursorThemeName": "breeze_cursors",
                 "Net/EnableEventSounds": 1, "Xft/DPI": 98304}

GNOME_ENV = {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_DESKTOP": "gnome",
             "DESKTOP_SESSION": "gnome"}
# name -> (label, environment, XSettings published, Wayland compositor or None for X11)
CONDITIONS = {
    "bare": ("X11, bare", {}, None, None),
    "gnome": ("X11, GNOME-like", GNOME_ENV, GNOME_XSETTINGS, None),
    "xfce": ("X11, Xfce-like", {"XDG_CURRENT_DESKTOP": "XFCE", "XDG_SESSION_DESKTOP": "xfce",
                                "DESKTOP_SESSION": "xfce"}, XFCE_XSETTINGS, None),
    "kde": ("X11, KDE-like", {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true",
                              "KDE_SESSION_VERSION": "5", "DESKTOP_SESSION": "plasma"},
            KDE_XSETTINGS, None),
    "wayland": ("Wayland (headless Weston)", {"QT_QPA_PLATFORM": "wayland"}, None, "weston"),
    "wayland-gnome": ("Wayland, GNOME-like (headless Weston)",
                      {**GNOME_ENV, "QT_QPA_PLATFORM": "wayland"}, None, "weston"),
    "sway": ("Wayland, server-side decorations (headless sway)", {"QT_QPA_PLATFORM": "wayland"},
             None, "sway"),
}


class XSettingsDaemon:
    """The settings owner of the tests (python3-xlib), held while a condition's runs go on."""

    def __init__(self, display, settings):
        self.owner = None
        if settings is None:
            return
        sys.path.insert(0, str(REPO / "tests" / "desktop"))
        try:
            from xsettings_owner import XSettingsOwner
        except ImportError:
            print("python3-xlib missing: no XSettings published", file=sys.stderr)
            return
        self.owner = XSettingsOwner(display, settings)

    def close(self):
        if self.owner:
            self.owner.close()


def callgrind_instructions(x, argv, env, wayland, timeout, workdir):
    """Instructions the subject executes to its first frame: run in callgrind, ended by SIGTERM
    as soon as the frame is seen (valgrind writes its counts when the process dies)."""
    out = workdir / f"callgrind.{time.monotonic_ns()}"
    wrapper = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
               "--dump-instr=no", "--collect-jumps=no"]
    r = run_once(x, argv, env, timeout, 0, wayland=wayland, wrapper=wrapper)
    try:
        text = out.read_text(errors="replace") if out.exists() else ""
    finally:
        out.unlink(missing_ok=True)
    m = re.search(r"^(?:summary|totals): (\d+)", text, re.M)
    return int(m.group(1)) if (r and m) else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", type=Path, default=REPO / "build-bench",
                    help="build directory with the game and the floor (default: build-bench)")
    ap.add_argument("--runs", type=int, default=15, help="counted runs per subject")
    ap.add_argument("--settle", type=float, default=2.0, help="seconds before reading VmRSS")
    ap.add_argument("--timeout", type=float, default=20.0)
    ap.add_argument("--only", action="append", default=[],
                    help="measure only the subjects with this label (repeatable)")
    ap.add_argument("--variant", action="append", default=[], metavar="LABEL:VAR=VAL,...",
                    help="also run the game with these environment variables")
    ap.add_argument("--subject", action="append", default=[], metavar="LABEL:COMMAND",
                    help="also run this command (split on spaces)")
    ap.add_argument("--condition", action="append", default=[], choices=sorted(CONDITIONS),
                    help="measure under this condition (repeatable; default: all)")
    ap.add_argument("--callgrind", action="store_true",
                    help="also count instructions to the first frame, once per subject and "
                         "condition")
    args = ap.parse_args()
    conditions = args.condition or list(CONDITIONS)
    # A stopped bench still stops its servers (the finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    subjects = default_subjects(args.build)
    game_argv = subjects[1][1]
    for v in args.variant:
        label, _, assignments = v.partition(":")
        subjects.append((label, game_argv, parse_env(assignments)))
    for s in args.subject:
        label, _, command = s.partition(":")
        subjects.append((label, command.split(), {}))
    if args.only:
        subjects = [s for s in subjects if s[0] in args.only or s[0] == "bare Qt floor"]
    for label, argv, _ in subjects:
        if not os.access(argv[0], os.X_OK):
            sys.exit(f"{label}: {argv[0]} is not built or installed")

    home = Path(tempfile.mkdtemp(prefix="jikaban-bench-"))
    runtime = home / "run"
    runtime.mkdir(mode=0o700)
    xvfb, display = start_xvfb("1280x1024x24", extra_args=("-br",))
    base_env = {"PATH": "/usr/local/bin:/usr/bin:/bin:/usr/games", "HOME": str(home),
                "DISPLAY": display, "XDG_RUNTIME_DIR": str(runtime),
                "LANG": os.environ.get("LANG", "C.UTF-8")}
    bus = start_session_bus(base_env)
    # One compositor of each kind the conditions name, each in a runtime directory of its own.
    compositors = {}
    for name in sorted({CONDITIONS[c][3] for c in conditions} - {None}):
        try:
            compositors[name] = COMPOSITORS[name](tempfile.mkdtemp(prefix=f"jikaban-{name}-"),
                                                  width=1280, height=1024)
        except RuntimeError as error:
            print(f"skipping {name}: {error}", file=sys.stderr)
    conditions = [c for c in conditions if CONDITIONS[c][3] in (None, *compositors)]
    results = {(c, label): [] for c in conditions for label, _, _ in subjects}
    instructions = {}
    try:
        x = X(display)

        def condition_env(c, extra):
            _, env, _, compositor = CONDITIONS[c]
            full = {**base_env, **env, **extra}
            if compositor:
                full.pop("DISPLAY")
                full["WAYLAND_DISPLAY"] = compositors[compositor].display
            return full

        @contextlib.contextmanager
        def in_condition(c):
            """The condition's settings daemon for as long as its subjects run; yields whether
            they run on Wayland."""
            _, _, settings, compositor = CONDITIONS[c]
            daemon = XSettingsDaemon(display, settings)
            try:
                yield compositor is not None
            finally:
                daemon.close()

        for round_no in range(args.runs + 1):  # round 0 warms caches and first-run setup
            for c in conditions:
                with in_condition(c) as wayland:
                    for label, argv, extra in subjects:
                        r = run_once(None if wayland else x, argv, condition_env(c, extra),
                                     args.timeout, args.settle, wayland=wayland)
                        if round_no > 0 and r is not None:
                            results[(c, label)].append(r)
            print(f"round {round_no}/{args.runs}", file=sys.stderr)
        if args.callgrind:
            for c in conditions:
                with in_condition(c) as wayland:
                    for label, argv, extra in subjects:
                        instructions[(c, label)] = callgrind_instructions(
                            None if wayland else x, argv, condition_env(c, extra), wayland,
                            max(args.timeout, 180.0), home)
                        print(f"callgrind {c} {label}: {instructions[(c, label)]}",
                              file=sys.stderr)
    finally:
        for compositor in compositors.values():
            compositor.stop()
            shutil.rmtree(compositor.runtime, ignore_errors=True)
        if bus:
            bus.terminate()
            bus.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)

    when = datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    print(f"Start-up, {args.runs} interleaved runs each, {when}, "
          f"{os.cpu_count()} CPUs, Xvfb 1280×1024×24, "
          f"command: {' '.join([Path(sys.argv[0]).name] + sys.argv[1:])}\n")
    bare_floor = results.get(("bare", "bare Qt floor")) or None
    for c in conditions:
        print(f"### {CONDITIONS[c][0]}\n")
        per = {label: results[(c, label)] for label, _, _ in subjects}
        print(table(per, "bare Qt floor", bare_floor,
                    {label: instructions.get((c, label)) for label, _, _ in subjects}
                    if args.callgrind else None))
        print()
    for label, _, extra in subjects:
        if extra:
            print(f"{label}: " + " ".join(f"{k}={v}" for k, v in extra.items()))


if __name__ == "__main__":
    main()
