#!/usr/bin/python3
"""The desktop's settings the game keeps once it starts without the platform theme: each X11 case
starts the probe on a private Xvfb with a real XSettings owner and the resources a desktop sets,
under a desktop's environment, and each Wayland case on a private headless Weston with GSettings
kept in a private key file (GIO's keyfile backend, the values as dconf would give them) and, for
the cases without GNOME's schemas, a schema directory of its own; each compares what Qt ended up
with."""
# Usage: desktop_settings_test.py DESKTOP_SETTINGS_PROBE
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from Xlib import Xatom

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from xsettings_owner import XSettingsOwner  # noqa: E402
from wayland_compositor import start_weston  # noqa: E402
from xvfb_display import start_xvfb  # noqa: E402

GNOME = {"XDG_CURRENT_DESKTOP": "GNOME"}
GNOME_SETTINGS = {"Net/DoubleClickTime": 250, "Net/CursorBlink": 1, "Net/CursorBlinkTime": 900,
                  "Gtk/CursorBlinkTimeout": 30, "Xft/DPI": 144 * 1024}
HAS_GTK3_THEME = Path("/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so").exists()

# (case, environment, XSettings, Xft.dpi resource, expected: key -> value)
CASES = [
    # Qt's xcb platform itself turns the desktop's DPI into its scale (144 dpi: 1.5).
    ("GNOME: the theme left out, its settings kept", GNOME, GNOME_SETTINGS, 144,
     {"double-click": "250", "cursor-flash": "900", "caret-rest": "30000", "scale": "1.50",
      "gtk3-theme": "not loaded"}),
    ("Xfce: a cursor that does not blink, the DPI from the X resources",
     {"XDG_CURRENT_DESKTOP": "XFCE"},
     {"Net/DoubleClickTime": 640, "Net/CursorBlink": 0, "Net/CursorBlinkTime": 1200}, 192,
     {"double-click": "640", "cursor-flash": "0", "scale": "2.00", "gtk3-theme": "not loaded"}),
    ("no settings daemon: Qt's own times, GTK's timeout", {}, None, None,
     {"double-click": "400", "cursor-flash": "1000", "caret-rest": "10000"}),
    ("broken settings are not followed", GNOME,
     {"Net/DoubleClickTime": -5, "Net/CursorBlinkTime": 0, "Gtk/CursorBlinkTimeout": -1}, None,
     {"double-click": "400", "cursor-flash": "1000", "caret-rest": "10000"}),
    ("a blink timeout of zero: a cursor that does not blink", GNOME,
     {"Net/CursorBlink": 1, "Net/CursorBlinkTime": 900, "Gtk/CursorBlinkTimeout": 0}, None,
     {"cursor-flash": "0", "caret-rest": "10000"}),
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

# GSettings as GNOME on Wayland keeps them, where GTK reads them: the double-click time and the
# cursor's blink and its timeout.
MOUSE, INTERFACE = "org/gnome/desktop/peripherals/mouse", "org/gnome/desktop/interface"
# Schemas of the same names without the keys, or with a key of another type: what an older or
# another desktop may have installed.
OTHER_SCHEMAS = """<schemalist>
  <schema id="org.gnome.desktop.peripherals.mouse" path="/org/gnome/desktop/peripherals/mouse/">
    <key name="double-click" type="s"><default>'250'</default></key>
  </schema>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="cursor-blink" type="b"><default>true</default></key>
  </schema>
</schemalist>
"""
QT_TIMES = {"double-click": "400", "cursor-flash": "1000"}

# (case, environment, key file: path -> {key: value}, schemas: None for GNOME's, "none" for no
# schema at all, "other" for OTHER_SCHEMAS, expected: key -> value)
WAYLAND_CASES = [
    ("Wayland, GNOME: the times from GSettings, after the first frame", GNOME,
     {MOUSE: {"double-click": "250"},
      INTERFACE: {"cursor-blink-time": "900", "cursor-blink-timeout": "45"}}, None,
     {"double-click": "250", "cursor-flash": "900", "caret-rest": "45000", "gio": "loaded",
      "gio-at-first-frame": "not loaded", "gtk3-theme": "not loaded"}),
    ("Wayland, Xfce: a cursor that does not blink", {"XDG_CURRENT_DESKTOP": "XFCE"},
     {MOUSE: {"double-click": "640"},
      INTERFACE: {"cursor-blink": "false", "cursor-blink-time": "900"}}, None,
     {"double-click": "640", "cursor-flash": "0"}),
    ("Wayland, GNOME: nothing set, the schemas' defaults as GTK has them", GNOME, {}, None,
     {"double-click": "400", "cursor-flash": "1200", "caret-rest": "10000"}),
    ("Wayland, GNOME: a caret that never rests, as far as a timer reaches", GNOME,
     {INTERFACE: {"cursor-blink-timeout": "2147483647"}}, None,
     {"cursor-flash": "1200", "caret-rest": "2147483647"}),
    # GSettings itself gives a blink time outside the schema's range as the schema's default.
    ("Wayland: a negative double-click time is not followed", GNOME,
     {MOUSE: {"double-click": "-5"}, INTERFACE: {"cursor-blink-time": "-1"}}, None,
     {"double-click": "400", "cursor-flash": "1200"}),
    ("Wayland: a double-click time of 0 is not followed", GNOME,
     {MOUSE: {"double-click": "0"}, INTERFACE: {"cursor-blink-time": "0"}}, None,
     {"double-click": "400", "cursor-flash": "1200"}),
    ("Wayland: no schema installed, Qt's own times", GNOME,
     {MOUSE: {"double-click": "250"}}, "none", {**QT_TIMES, "gtk3-theme": "not loaded"}),
    ("Wayland: the keys missing or of another type, Qt's own times", GNOME,
     {MOUSE: {"double-click": "'250'"}, INTERFACE: {"cursor-blink-time": "900"}}, "other",
     QT_TIMES),
    # Qt would have loaded no GTK theme there, so the times were always Qt's own.
    ("Wayland, not a GTK desktop: Qt's own times, GIO not loaded", {"XDG_CURRENT_DESKTOP": "KDE"},
     {MOUSE: {"double-click": "250"}, INTERFACE: {"cursor-blink-time": "900"}}, None,
     {**QT_TIMES, "gio": "not loaded"}),
]


def run_probe(probe, env, name, expected):
    """Runs the probe and compares what it printed; returns whether it matched."""
    result = subprocess.run([probe], env=env, capture_output=True, text=True, timeout=60,
                            stdin=subprocess.DEVNULL)
    got = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
    wrong = {k: (got.get(k), v) for k, v in expected.items() if got.get(k) != v}
    if result.returncode != 0 or wrong:
        print(f"FAIL {name}: (got, expected) {wrong}; status {result.returncode}\n"
              f"{result.stderr}")
        return False
    print(f"ok   {name}: {got}")
    return True


def probe_env(runtime, extra):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "XDG_CURRENT", "WAYLAND", "KDE_", "GSETTINGS_"))}
    env.update(XDG_RUNTIME_DIR=runtime, **extra)
    return env


def wayland_cases(probe, runtime):
    """The Wayland cases on one headless Weston; returns the number that failed."""
    failures = 0
    with tempfile.TemporaryDirectory() as server_runtime, start_weston(server_runtime) as weston:
        for name, env_extra, keyfile, schemas, expected in WAYLAND_CASES:
            with tempfile.TemporaryDirectory() as home:
                settings = Path(home, "config", "glib-2.0", "settings")
                settings.mkdir(parents=True)
                (settings / "keyfile").write_text("".join(
                    f"[{path}]\n" + "".join(f"{k}={v}\n" for k, v in keys.items())
                    for path, keys in keyfile.items()))
                env = probe_env(runtime, env_extra)
                env.pop("DISPLAY", None)
                # In a sanitized build: the objects Qt's Wayland client never frees are allocated
                # inside libwayland-client, which the fast unwinder cannot walk out of, and the
                # game's suppression names Qt's function that binds them.
                env["ASAN_OPTIONS"] = ":".join(
                    [o for o in env.get("ASAN_OPTIONS", "").split(":") if o] +
                    ["fast_unwind_on_malloc=0"])
                env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=weston.display,
                           GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=str(settings.parents[1]))
                if schemas is not None:
                    data = Path(home, "data", "glib-2.0", "schemas")
                    data.mkdir(parents=True)
                    if schemas == "other":
                        (data / "other.gschema.xml").write_text(OTHER_SCHEMAS)
                        subprocess.run(["glib-compile-schemas", str(data)], check=True)
                    env["XDG_DATA_DIRS"] = str(data.parents[1])
                failures += not run_probe(probe, env, name, expected)
    return failures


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
            env = probe_env(runtime, env_extra)
            env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
            failures += not run_probe(probe, env, name, expected)
        finally:
            if owner:
                owner.close()
            server.terminate()
            server.wait()
    failures += wayland_cases(probe, runtime)
    shutil.rmtree(runtime)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
