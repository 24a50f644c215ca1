"""A private Xvfb for the window tests, the soak, the package check and the start-up bench."""

import os
import select
import subprocess
import time


def start_xvfb(screen="1024x768x24", extra_args=(), log=subprocess.DEVNULL, timeout=20.0):
    """Starts Xvfb on a display number it picks itself (-displayfd), so servers started side by
    side never collide, and returns (process, ":N"); the number is written once the server
    listens. -noreset: by default the server resets when its last client leaves, and a client
    connecting just then (the game after a quick probe or a tool) is refused.
    Raises RuntimeError, with the server stopped, when it does not come up in time."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset", *extra_args],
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
        return server, ":" + number.decode().strip()
    except BaseException:
        server.kill()
        server.wait()
        raise
    finally:
        os.close(read_end)
