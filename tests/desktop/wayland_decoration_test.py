#!/usr/bin/python3
"""The game's window decoration on a private headless compositor, with no GL driver mapped into
the game either way. Weston offers no server-side decorations: the window carries the frame the
game draws (title bar and borders around the design), and a player who turns decorations off gets
the bare window. sway offers xdg-decoration: the game asks for it, the compositor decorates the
window, and the game draws no frame of its own."""
# Usage: wayland_decoration_test.py weston|sway GAME
import os
import re
import select
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from wayland_compositor import COMPOSITORS  # noqa: E402

GL_DRIVER = ("libEGL_mesa", "libGLX_mesa", "libLLVM", "_dri.so", "libgbm", "libgallium",
             "libbradient")
GEOMETRY = re.compile(r"set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)")
ATTACH = re.compile(r"-> wl_surface@(\d+)\.attach\(wl_buffer@")
COMMIT = re.compile(r"-> wl_surface@(\d+)\.commit\(\)")
# The toplevel's decoration object as the client asks for it, and the mode the compositor then
# sets (2: server side). The log's time stamps are padded to seven digits, so a small one starts
# with spaces.
ASKED = re.compile(r"-> zxdg_decoration_manager_v1@\d+\.get_toplevel_decoration\("
                   r"new id zxdg_toplevel_decoration_v1@(\d+)")
MODE = re.compile(r"^\[\s*[\d.]+\]\s+zxdg_toplevel_decoration_v1@(\d+)\.configure\((\d+)\)")
SERVER_SIDE = 2
FRAME = (4 + 4, 30 + 4)  # what the drawn frame adds: borders, and the title bar over the top one


def first_frame(game, env):
    """What the game had done by its first frame committed: the window geometry, the libraries
    mapped, and the protocol log to then."""
    proc = subprocess.Popen([game], env={**env, "WAYLAND_DEBUG": "client"},
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    try:
        fd = proc.stderr.fileno()
        os.set_blocking(fd, False)
        pending, geometry, attached, log = b"", None, set(), []
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            chunk = os.read(fd, 65536) if ready else b""
            if ready and not chunk:
                break
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in (raw.decode(errors="replace") for raw in lines):
                log.append(line)
                if m := GEOMETRY.search(line):
                    geometry = (int(m.group(3)), int(m.group(4)))
                elif m := ATTACH.search(line):
                    attached.add(m.group(1))
                elif (m := COMMIT.search(line)) and m.group(1) in attached and geometry:
                    with open(f"/proc/{proc.pid}/maps") as maps:
                        return geometry, maps.read(), log
        raise RuntimeError("the game committed no frame")
    finally:
        proc.kill()
        proc.wait()


def decoration_modes(log):
    """The modes the compositor set on each decoration object the game asked for."""
    asked = {m.group(1) for line in log if (m := ASKED.search(line))}
    return [int(m.group(2)) for line in log if (m := MODE.search(line)) and m.group(1) in asked]


def check(compositor, framed, bare, maps, log):
    failures = []
    added = (framed[0] - bare[0], framed[1] - bare[1])
    modes = decoration_modes(log)
    if compositor == "weston":
        if added != FRAME:
            failures.append(f"the frame adds {added[0]} x {added[1]}, not {FRAME[0]} x {FRAME[1]}")
    else:
        if SERVER_SIDE not in modes:
            failures.append(f"no server-side decoration asked for and set (modes set: {modes})")
        if added != (0, 0):
            failures.append(f"the game drew a frame of its own beside the compositor's: it adds "
                            f"{added[0]} x {added[1]}")
    mapped = sorted({lib for lib in GL_DRIVER if lib in maps})
    if mapped:
        failures.append(f"a GL driver or Qt's GL-backed decoration is mapped: {mapped}")
    return failures


def main():
    compositor, game = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as server_runtime, \
            tempfile.TemporaryDirectory() as runtime:
        for directory in (server_runtime, runtime):
            os.chmod(directory, 0o700)
        with COMPOSITORS[compositor](server_runtime) as server:
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("QT_", "WAYLAND_", "DISPLAY"))}
            game_env = dict(env, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="wayland",
                            WAYLAND_DISPLAY=server.display)
            framed, maps, log = first_frame(game, game_env)
            bare, _, _ = first_frame(game,
                                     dict(game_env, QT_WAYLAND_DISABLE_WINDOWDECORATION="1"))
            print(f"{compositor}: window {framed} as the game decides, {bare} without decorations; "
                  f"decoration modes set: {decoration_modes(log)}")
            failures = check(compositor, framed, bare, maps, log)
            for failure in failures:
                print(failure, file=sys.stderr)
            return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
