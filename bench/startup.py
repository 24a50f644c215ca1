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

Runs are interleaved (A B C A B C ...) after one warm-up round that is not counted, and every
figure is also given as a ratio to the bare Qt floor of the same run.
"""

import argparse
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
import time
from datetime import datetime, timezone
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts"))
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


def run_once(x, argv, env, timeout, settle):
    x.drain()
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    window = None
    mapped = drawn = None
    try:
        while time.monotonic() - start < timeout:
            x.wait(0.001)
            for win, override in x.drain():
                if window is None and not override:
                    w, h = x.size(win)
                    if w >= 200 and h >= 200:  # the main window, not a tooltip or splash
                        window, mapped = win, time.monotonic()
            if window is not None and x.drawn(window):
                drawn = time.monotonic()
                break
            if proc.poll() is not None:
                return None
        if drawn is None:
            return None
        cpu = cpu_ms(proc.pid)
        time.sleep(settle)
        rss = rss_mib(proc.pid)
        return {"map": (mapped - start) * 1000, "window": (drawn - start) * 1000, "cpu": cpu,
                "rss": rss}
    finally:
        stop(proc)


# --- reporting ----------------------------------------------------------------------------

def summary(values):
    return statistics.median(values), min(values), max(values)


def table(results, floor_label):
    lines = [
        "| subject | time to drawn window, ms: median (min–max) | × floor | map, ms | "
        "CPU to window, ms | idle RSS, MiB: median (min–max) | × floor |",
        "|---|---|---|---|---|---|---|",
    ]
    floor = results.get(floor_label)
    floor_t = statistics.median(r["window"] for r in floor) if floor else None
    floor_m = statistics.median(r["rss"] for r in floor) if floor else None
    for label, runs in results.items():
        if not runs:
            lines.append(f"| {label} | no window | | | | | |")
            continue
        t, t0, t1 = summary([r["window"] for r in runs])
        mp = statistics.median(r["map"] for r in runs)
        cpu = statistics.median(r["cpu"] for r in runs)
        m, m0, m1 = summary([r["rss"] for r in runs])
        rt = f"{t / floor_t:.2f}" if floor_t else "–"
        rm = f"{m / floor_m:.2f}" if floor_m else "–"
        lines.append(f"| {label} | {t:.0f} ({t0:.0f}–{t1:.0f}) | {rt} | {mp:.0f} | {cpu:.0f} | "
                     f"{m:.1f} ({m0:.1f}–{m1:.1f}) | {rm} |")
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
    args = ap.parse_args()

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
    try:
        x = X(display)
        results = {label: [] for label, _, _ in subjects}
        for round_no in range(args.runs + 1):  # round 0 warms caches and first-run setup
            for label, argv, extra in subjects:
                r = run_once(x, argv, {**base_env, **extra}, args.timeout, args.settle)
                if round_no > 0 and r is not None:
                    results[label].append(r)
            print(f"round {round_no}/{args.runs}", file=sys.stderr)
    finally:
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
    print(table(results, "bare Qt floor"))
    for label, _, extra in subjects:
        if extra:
            print(f"\n{label}: " + " ".join(f"{k}={v}" for k, v in extra.items()))


if __name__ == "__main__":
    main()
