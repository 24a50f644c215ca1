#!/usr/bin/python3
"""The game started from a folder that holds a program named like a helper a library starts by
its bare name (`dbus-launch`, which libdbus starts where no session bus is known): whatever the
search path says of the current folder, the game never runs it."""
# Usage: start_folder_test.py GAME
# Exit status 1 with a line for each failed case.
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from Xlib import X, Xatom, display, protocol

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

HELPER = "dbus-launch"
# Each case: where the helper lies under the start folder, and the search path, in which
# SYSTEM stands for the system's own folders.
CASES = [
    (".", ":SYSTEM"),  # an empty entry first
    (".", "SYSTEM:"),  # and last
    (".", "/nonexistent::SYSTEM"),  # and between two
    (".", ".:SYSTEM"),
    ("bin", "bin:SYSTEM"),  # a folder under the start folder
]


def find_window(dpy, proc, timeout=60.0):
    pid_atom = dpy.intern_atom("_NET_WM_PID")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and proc.poll() is None:
        for w in dpy.screen().root.query_tree().children:
            prop = w.get_full_property(pid_atom, Xatom.CARDINAL)
            if (prop is not None and prop.value[0] == proc.pid
                    and w.get_attributes().map_state == X.IsViewable):
                return w
        time.sleep(0.05)
    return None


def run_case(game, display_name, dpy, where, search_path):
    """Starts the game in a fresh folder holding the helper, closes it once its window shows,
    and returns what the helper wrote (empty when it never ran), or raises AssertionError."""
    with tempfile.TemporaryDirectory(prefix="jikaban-start-folder-") as folder:
        marker = os.path.join(folder, "helper-ran")
        helper_dir = os.path.join(folder, where)
        os.makedirs(helper_dir, exist_ok=True)
        helper = os.path.join(helper_dir, HELPER)
        with open(helper, "w", encoding="ascii") as f:
            f.write(f"#!/bin/sh\necho \"$0 $*\" >> '{marker}'\nexit 1\n")
        os.chmod(helper, 0o755)
        runtime = os.path.join(folder, "runtime")  # no session bus in it
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE", "QT_QPA_PLATFORM",
                            "WAYLAND_DISPLAY", "QT_ACCESSIBILITY",
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
        env.update(DISPLAY=display_name, HOME=folder, XDG_RUNTIME_DIR=runtime,
                   PATH=search_path.replace("SYSTEM", "/usr/bin:/bin"))
        proc = subprocess.Popen([game], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = find_window(dpy, proc)
            if window is None:
                raise AssertionError(f"the game's window did not show (status {proc.poll()})")
            # Closed as a window manager closes it: the whole life of the game has passed.
            event = protocol.event.ClientMessage(
                window=window, client_type=dpy.intern_atom("WM_PROTOCOLS"),
                data=(32, [dpy.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
            window.send_event(event, event_mask=X.NoEventMask)
            dpy.sync()
            proc.wait(timeout=60)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        return open(marker, encoding="utf-8").read().strip() if os.path.exists(marker) else ""


def main():
    game = os.path.abspath(sys.argv[1])  # started from another folder
    xvfb, display_name = start_xvfb()
    dpy = display.Display(display_name)
    failures = 0
    try:
        for where, search_path in CASES:
            label = f"PATH={search_path} with {os.path.join(where, HELPER)}"
            try:
                ran = run_case(game, display_name, dpy, where, search_path)
                if ran:
                    raise AssertionError(f"the game ran {ran!r}")
                print(f"PASS {label}", flush=True)
            except (AssertionError, subprocess.TimeoutExpired) as e:
                failures += 1
                print(f"FAIL {label}: {e}", flush=True)
    finally:
        dpy.close()
        xvfb.terminate()
        xvfb.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
