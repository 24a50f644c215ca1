#!/usr/bin/python3
"""The game on a private headless Weston names itself to the compositor with the app id jikaban,
the menu entry's name, as it asks for its window."""
# Usage: wayland_app_id_test.py GAME
import os
import re
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts"))
from wayland_compositor import start_weston  # noqa: E402


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        with start_weston(runtime) as weston:
            # The client's side of the protocol, one request a line, on stderr.
            game_env = dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=weston.display,
                            WAYLAND_DEBUG="client")
            proc = subprocess.Popen([game], env=game_env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, text=True, errors="replace")
            app_ids = []
            # A game that never names itself is stopped, which ends its stderr.
            watchdog = threading.Timer(30, proc.kill)
            watchdog.start()
            try:
                for line in proc.stderr:
                    match = re.search(r"set_app_id\(\"([^\"]*)\"\)", line)
                    if match:
                        app_ids.append(match.group(1))
                        break
            finally:
                watchdog.cancel()
                proc.kill()
                proc.wait()
            print(f"app ids: {app_ids}")
            if app_ids != ["jikaban"]:
                print("the window's app id is not jikaban", file=sys.stderr)
                return 1
            return 0


if __name__ == "__main__":
    sys.exit(main())
