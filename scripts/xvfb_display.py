"""A private Xvfb for the window tests, the soak, the package check and the start-up bench."""

import os
import select
import socket
import subprocess
import time


def start_xvfb(screen="1024x768x24", extra_args=(), log=subprocess.DEVNULL, timeout=20.0):
    """Starts Xvfb on a display number it picks itself (-displayfd), so servers started side by
    side never collide, and returns (process, ":N") once the server accepts connections.
    Raises RuntimeError, with the server stopped, when it does not come up in time."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         *extra_args],
        pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    deadline = time.monotonic() + timeout
    try:
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise RuntimeError("Xvfb did not report a display")
            number += chunk
        number = number.decode().strip()
        while server.poll() is None and time.monotonic() < deadline:
            with socket.socket(socket.AF_UNIX) as probe:
                try:
                    probe.connect(f"/tmp/.X11-unix/X{number}")
                    return server, ":" + number
                except OSError:
                    pass
            time.sleep(0.05)
        raise RuntimeError("Xvfb did not start")
    except BaseException:
        server.kill()
        server.wait()
        raise
    finally:
        os.close(read_end)
