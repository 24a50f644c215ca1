"""A settings daemon for tests: owns the XSettings selection of a private X server's screen and
publishes the settings it is given, as GNOME's, Xfce's or xsettingsd would (python3-xlib).

As a module: XSettingsOwner(display, settings) or XSettingsOwner(display, raw=b"...").
As a program: xsettings_owner.py [--set NAME=int:V | NAME=str:TEXT | NAME=rgba:R,G,B,A]...
              [--raw HEX] -- COMMAND... runs COMMAND on a private Xvfb whose screen 0 has these
              settings, and exits with its status."""

import argparse
import os
import struct
import subprocess
import sys
from pathlib import Path

from Xlib import X, display as xdisplay
from Xlib.protocol import event

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402


def encode(settings, big_endian=False, serial=1):
    """The _XSETTINGS_SETTINGS value for a dict NAME -> int | str | (r, g, b, a)."""
    order = ">" if big_endian else "<"

    def pad(data):
        return data + b"\0" * (-len(data) % 4)

    out = struct.pack(order + "B3xII", 1 if big_endian else 0, serial, len(settings))
    for name, value in settings.items():
        raw_name = name.encode()
        if isinstance(value, bool) or isinstance(value, int):
            kind, body = 0, struct.pack(order + "i", int(value))
        elif isinstance(value, str):
            text = value.encode()
            kind, body = 1, struct.pack(order + "I", len(text)) + pad(text)
        else:
            r, g, b, a = value
            kind, body = 2, struct.pack(order + "HHHH", r, b, g, a)  # stored red, blue, green
        out += struct.pack(order + "BxH", kind, len(raw_name)) + pad(raw_name)
        out += struct.pack(order + "I", serial) + body
    return out


class XSettingsOwner:
    """Owns _XSETTINGS_S<screen> on `display_name` until close(), with the settings encoded from
    `settings` or the bytes `raw` as they are."""

    def __init__(self, display_name, settings=None, raw=None, screen=0):
        self.dpy = xdisplay.Display(display_name)
        root = self.dpy.screen(screen).root
        self.window = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent,
                                         event_mask=X.PropertyChangeMask)
        prop = self.dpy.intern_atom("_XSETTINGS_SETTINGS")
        data = raw if raw is not None else encode(settings or {})
        self.window.change_property(prop, prop, 8, data)
        selection = self.dpy.intern_atom(f"_XSETTINGS_S{screen}")
        self.window.set_selection_owner(selection, X.CurrentTime)
        if self.dpy.get_selection_owner(selection) != self.window:
            raise RuntimeError("another client owns the XSettings selection")
        # Clients that watch for a settings daemon learn of it from this message on the root.
        manager = event.ClientMessage(window=root, client_type=self.dpy.intern_atom("MANAGER"),
                                      data=(32, [X.CurrentTime, selection, self.window.id, 0, 0]))
        root.send_event(manager, event_mask=X.StructureNotifyMask)
        self.dpy.sync()

    def close(self):
        self.window.destroy()
        self.dpy.close()


def parse_setting(text):
    name, _, typed = text.partition("=")
    kind, _, value = typed.partition(":")
    if kind == "int":
        return name, int(value)
    if kind == "str":
        return name, value
    if kind == "rgba":
        return name, tuple(int(v) for v in value.split(","))
    raise ValueError(f"unknown setting type in {text!r}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--set", action="append", default=[], type=parse_setting)
    ap.add_argument("--raw", type=bytes.fromhex)
    ap.add_argument("command", nargs="+")
    args = ap.parse_args()
    server, display_name = start_xvfb()
    try:
        owner = XSettingsOwner(display_name, dict(args.set), raw=args.raw)
        try:
            env = dict(os.environ, DISPLAY=display_name)
            env.pop("WAYLAND_DISPLAY", None)
            return subprocess.run(args.command, env=env, stdin=subprocess.DEVNULL).returncode
        finally:
            owner.close()
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
