#!/usr/bin/python3
"""The desktop's settings the game keeps once it starts without the platform theme: each case
starts the probe on a private Xvfb with a real XSettings owner and the resources a desktop sets,
under a desktop's environment, and compares what Qt ended up with."""
# Usage: desktop_settings_test.py DESKTOP_SETTINGS_PROBE
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from Xlib import Xatom

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xsettings_owner import XSettingsOwner  # noqa: E402
from xvfb_display import start_xvfb  # noqa: E402

GNOME = {"XDG_CURRENT_DESKTOP": "GNOME"}
GNOME_SETTINGS = {"Net/DoubleClickTime": 250, "Net/CursorBlink": 1, "Net/CursorBlinkTime": 900,
                  "Xft/DPI": 144 * 1024}
HAS_GTK3_THEME = Path("/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so").exists()

# (case, environment, XSettings, Xft.dpi resource, expected: key -> value)
CASES = [
    # Qt's xcb platform itself turns the desktop's DPI into its scale (144 dpi: 1.5).
    ("GNOME: the theme left out, its settings kept", GNOME, GNOME_SETTINGS, 144,
     {"double-click": "250", "cursor-flash": "900", "scale": "1.50", "gtk3-theme": "not loaded"}),
    ("Xfce: a cursor that does not blink, the DPI from the X resources",
     {"XDG_CURRENT_DESKTOP": "XFCE"},
     {"Net/DoubleClickTime": 640, "Net/CursorBlink": 0, "Net/CursorBlinkTime": 1200}, 192,
     {"double-click": "640", "cursor-flash": "0", "scale": "2.00", "gtk3-theme": "not loaded"}),
    ("no settings daemon: Qt's own times", {}, None, None,
     {"double-click": "400", "cursor-flash": "1000"}),
    ("broken settings are not followed", GNOME,
     {"Net/DoubleClickTime": -5, "Net/CursorBlinkTime": 0}, None,
     {"double-click": "400", "cursor-flash": "1000"}),
    ("the scale factor and the input method", {**GNOME, "QT_SCALE_FACTOR": "2",
                                               "QT_IM_MODULE": "ibus"},
     {"Net/DoubleClickTime": 250}, 96,
     {"scale": "2.00", "ibus": "loaded", "double-click": "250"}),
]
ASAN_WITHOUT_LEAKS = ":".join(
    [o for o in os.environ.get("ASAN_OPTIONS", "").split(":") if o and
     not o.startswith("detect_leaks=")] + ["detect_leaks=0"])
if HAS_GTK3_THEME:
    # The player's own choice of theme is loaded, and the theme then gives the same times. In a
    # sanitized build LeakSanitizer stays off for this case alone: GTK and GLib, which the chosen
    # theme brings in, keep allocations of their own to the end, and they are not the game's.
    CASES.append(("a theme the player chose", {**GNOME, "QT_QPA_PLATFORMTHEME": "gtk3",
                                                "ASAN_OPTIONS": ASAN_WITHOUT_LEAKS},
                  GNOME_SETTINGS, 144,
                  {"gtk3-theme": "loaded", "double-click": "250", "cursor-flash": "900",
                   "scale": "1.50"}))


def main():
    probe = sys.argv[1]
    failures = 0
    runtime = tempfile.mkdtemp(prefix="jikaban-settings-")
    os.chmod(runtime, 0o700)
    for name, env_extra, settings, dpi, expected in CASES:
        server, display = start_xvfb()
        owner = None
        try:
            if settings is not None:
                owner = XSettingsOwner(display, settings)
            if dpi is not None:
                # What a desktop's settings daemon also sets for Xft and for Qt's xcb platform.
                root = (owner.dpy if owner else None)
                if root is None:
                    from Xlib import display as xdisplay
                    root = xdisplay.Display(display)
                root.screen().root.change_property(
                    root.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                    f"Xft.dpi:\t{dpi}\n".encode())
                root.sync()
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("QT_", "XDG_CURRENT", "WAYLAND", "KDE_"))}
            env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, **env_extra)
            env["QT_QPA_PLATFORM"] = "xcb"
            result = subprocess.run([probe], env=env, capture_output=True, text=True, timeout=60,
                                    stdin=subprocess.DEVNULL)
            got = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
            wrong = {k: (got.get(k), v) for k, v in expected.items() if got.get(k) != v}
            if result.returncode != 0 or wrong:
                failures += 1
                print(f"FAIL {name}: (got, expected) {wrong}; status {result.returncode}\n"
                      f"{result.stderr}")
            else:
                print(f"ok   {name}: {got}")
        finally:
            if owner:
                owner.close()
            server.terminate()
            server.wait()
    os.rmdir(runtime)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
