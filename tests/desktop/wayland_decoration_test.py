#!/usr/bin/python3
"""The game on a private headless Weston, which offers no server-side decorations: its window
carries the frame the game draws (title bar and borders around the design), and no GL driver is
mapped into it. A player who turns decorations off gets the bare window."""
# Usage: wayland_decoration_test.py GAME
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

SOCKET = "wayland-jikaban-decoration"
GL_DRIVER = ("libEGL_mesa", "libGLX_mesa", "libLLVM", "_dri.so", "libgbm", "libgallium",
             "libbradient")
GEOMETRY = re.compile(r"set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)")
ATTACH = re.compile(r"-> wl_surface@(\d+)\.attach\(wl_buffer@")
COMMIT = re.compile(r"-> wl_surface@(\d+)\.commit\(\)")
FRAME = (4 + 4, 30 + 4)  # what the drawn frame adds: borders, and the title bar over the top one


def first_frame(game, env):
    """The window geometry of the first frame committed, and the libraries then mapped."""
    proc = subprocess.Popen([game], env={**env, "WAYLAND_DEBUG": "client"},
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        fd = proc.stderr.fileno()
        os.set_blocking(fd, False)
        pending, geometry, attached = b"", None, set()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            chunk = os.read(fd, 65536) if ready else b""
            if ready and not chunk:
                break
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in (raw.decode(errors="replace") for raw in lines):
                if m := GEOMETRY.search(line):
                    geometry = (int(m.group(3)), int(m.group(4)))
                elif m := ATTACH.search(line):
                    attached.add(m.group(1))
                elif (m := COMMIT.search(line)) and m.group(1) in attached and geometry:
                    with open(f"/proc/{proc.pid}/maps") as maps:
                        return geometry, maps.read()
        raise RuntimeError("the game committed no frame")
    finally:
        proc.kill()
        proc.wait()


def main():
    game = sys.argv[1]
    if shutil.which("weston") is None:
        sys.exit("weston is needed (scripts/packages.sh installs it)")
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "DISPLAY"))}
        env["XDG_RUNTIME_DIR"] = runtime
        log = open(os.path.join(runtime, "weston.log"), "w")
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0",
             "--no-config", "--width=1600", "--height=1200"], env=env, stdout=log, stderr=log)
        try:
            deadline = time.monotonic() + 30
            while not os.path.exists(os.path.join(runtime, SOCKET)):
                if time.monotonic() > deadline or weston.poll() is not None:
                    sys.exit("Weston did not start")
                time.sleep(0.05)
            game_env = dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=SOCKET)
            framed, maps = first_frame(game, game_env)
            bare, _ = first_frame(game, dict(game_env, QT_WAYLAND_DISABLE_WINDOWDECORATION="1"))
            print(f"window with the game's frame {framed}, without {bare}")
            failures = []
            if (framed[0] - bare[0], framed[1] - bare[1]) != FRAME:
                failures.append(f"the frame adds {framed[0] - bare[0]} x {framed[1] - bare[1]}, "
                                f"not {FRAME[0]} x {FRAME[1]}")
            mapped = sorted({lib for lib in GL_DRIVER if lib in maps})
            if mapped:
                failures.append(f"a GL driver or Qt's GL-backed decoration is mapped: {mapped}")
            for failure in failures:
                print(failure, file=sys.stderr)
            return 1 if failures else 0
        finally:
            weston.terminate()
            weston.wait()
            log.close()


if __name__ == "__main__":
    sys.exit(main())
