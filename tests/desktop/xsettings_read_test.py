#!/usr/bin/python3
"""What the game reads from a real XSettings owner on a private Xvfb: settings of every type in
both byte orders, a value nobody can parse, and no owner at all."""
# Usage: xsettings_read_test.py XSETTINGS_DUMP
import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xsettings_owner import XSettingsOwner, encode  # noqa: E402
from xvfb_display import start_xvfb  # noqa: E402

GNOME_LIKE = {"Net/DoubleClickTime": 250, "Net/CursorBlinkTime": 1000, "Net/CursorBlink": 1,
              "Net/EnableEventSounds": 0, "Net/ThemeName": "Adwaita",
              "Gtk/ColorScheme": (65535, 0, 32768, 65535)}
GNOME_LIKE_READ = ["Gtk/ColorScheme=rgba:65535,0,32768,65535", "Net/CursorBlink=int:1",
                   "Net/CursorBlinkTime=int:1000", "Net/DoubleClickTime=int:250",
                   "Net/EnableEventSounds=int:0", "Net/ThemeName=str:Adwaita",
                   "followed double-click=250", "followed cursor-flash=1000",
                   "event sounds: off"]

# (case, settings or raw bytes, big-endian, expected lines)
CASES = [
    ("GNOME-like, little-endian", GNOME_LIKE, False, GNOME_LIKE_READ),
    ("GNOME-like, big-endian", GNOME_LIKE, True, GNOME_LIKE_READ),
    ("Xfce-like: no blinking, sounds on",
     {"Net/DoubleClickTime": 400, "Net/CursorBlink": 0, "Net/CursorBlinkTime": 1200,
      "Net/EnableEventSounds": 1},
     False,
     ["Net/CursorBlink=int:0", "Net/CursorBlinkTime=int:1200", "Net/DoubleClickTime=int:400",
      "Net/EnableEventSounds=int:1", "followed double-click=400", "followed cursor-flash=0",
      "event sounds: on"]),
    ("a daemon with none of them", {"Xft/DPI": 98304}, False,
     ["Xft/DPI=int:98304", "event sounds: unset"]),
    ("a truncated value", encode(GNOME_LIKE)[:-3], None, ["no settings", "event sounds: unset"]),
    ("no owner", None, None, ["no settings", "event sounds: unset"]),
]


def main():
    dump = sys.argv[1]
    server, display = start_xvfb()
    failures = 0
    try:
        env = dict(os.environ, DISPLAY=display)
        for name, settings, big_endian, expected in CASES:
            owner = None
            if isinstance(settings, bytes):
                owner = XSettingsOwner(display, raw=settings)
            elif settings is not None:
                owner = XSettingsOwner(display, raw=encode(settings, big_endian=big_endian))
            try:
                out = subprocess.run([dump], env=env, capture_output=True, text=True,
                                     timeout=30).stdout.splitlines()
            finally:
                if owner:
                    owner.close()
            if out != expected:
                failures += 1
                print(f"FAIL {name}:\n  read     {out}\n  expected {expected}")
            else:
                print(f"ok   {name}")
    finally:
        server.terminate()
        server.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
