#!/usr/bin/python3
"""Starts an installed game on its own Xvfb and closes its window as a window manager would."""
# Usage: start_and_close.py GAME DESKTOP_FILE
# Exit status: the game's, or 1 when its window never appeared, could not be matched to the menu
# entry, or the game did not exit after the close request.
import configparser
import os
import subprocess
import sys
import time
from pathlib import Path

from Xlib import X, Xatom, display, protocol

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402


def find_window(dpy, pid, timeout):
    """The top-level window the game announces with _NET_WM_PID; there is no window manager."""
    pid_atom = dpy.intern_atom("_NET_WM_PID")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for w in dpy.screen().root.query_tree().children:
            prop = w.get_full_property(pid_atom, Xatom.CARDINAL)
            attrs = w.get_attributes()
            if prop is not None and prop.value[0] == pid and attrs.map_state == X.IsViewable:
                return w
        time.sleep(0.1)
    return None


def main():
    game, desktop_file = sys.argv[1], sys.argv[2]
    entry = configparser.RawConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_file, encoding="utf-8")
    # Desktops tie a window to its menu entry by StartupWMClass or else by the WM_CLASS
    # instance name equal to the entry's file name.
    wm_class = entry["Desktop Entry"].get("StartupWMClass")
    desktop_id = os.path.basename(desktop_file).removesuffix(".desktop")

    try:
        xvfb, name = start_xvfb()
    except RuntimeError as e:
        sys.exit(str(e))
    try:
        env = dict(os.environ, DISPLAY=name)
        env.pop("QT_QPA_PLATFORM", None)  # the installed game must come up on X11
        proc = subprocess.Popen([game], env=env)
        dpy = display.Display(name)
        window = find_window(dpy, proc.pid, 30)
        if window is None:
            proc.kill()
            print("the game's window did not appear", file=sys.stderr)
            return 1
        # WM_CLASS is Latin-1 text, as python-xlib and desktops read it: a name in UTF-8 would
        # arrive as other characters, so the class must be ASCII to match anything.
        instance, klass = window.get_wm_class()
        print(f"window 0x{window.id:x}: WM_CLASS {instance!r} {klass!r}")
        if not (instance + klass).isascii():
            print("WM_CLASS is not ASCII", file=sys.stderr)
            proc.kill()
            return 1
        if (klass != wm_class) if wm_class is not None else (instance != desktop_id):
            print(f"WM_CLASS does not lead to {desktop_file}", file=sys.stderr)
            proc.kill()
            return 1
        protocols = dpy.intern_atom("WM_PROTOCOLS")
        delete = dpy.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])
        )
        window.send_event(event, event_mask=X.NoEventMask)
        dpy.sync()
        try:
            status = proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            proc.kill()
            print("the game did not exit after its window was closed", file=sys.stderr)
            return 1
        print(f"the game exited with status {status}")
        return status
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
