"""Private headless Wayland compositors for the window tests and the start-up bench: Weston, which
offers no server-side decorations (as GNOME's does not), and sway, which offers xdg-decoration."""

import os
import shutil
import subprocess
import time
from pathlib import Path

# What sway needs to run with no GPU, no seat and no input devices: wlroots' headless backend
# and its software renderer.
SWAY_ENV = {"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}


class Compositor:
    """A compositor running in a private runtime directory. `display` is what a client puts in
    WAYLAND_DISPLAY: the socket's full path, so a client may keep a runtime directory of its own."""

    def __init__(self, proc, display, log):
        self.proc, self.display, self.log = proc, display, log
        self.runtime = Path(log.name).parent

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def _wait_for_socket(proc, runtime, name, log, timeout):
    """The socket's path once it is there; RuntimeError, with the compositor stopped, if the
    compositor exits or the socket does not appear in time."""
    deadline = time.monotonic() + timeout
    while True:
        sockets = sorted(p for p in Path(runtime).glob(name) if p.is_socket())
        if sockets:
            return str(sockets[0])
        if time.monotonic() > deadline or proc.poll() is not None:
            Compositor(proc, "", log).stop()
            # The log goes with the caller's runtime directory: what it said is kept here.
            said = Path(log.name).read_text(errors="replace")[-2000:]
            how = (f"exited with status {proc.returncode}" if proc.poll() is not None
                   else f"gave no socket in {timeout:.0f} s")
            raise RuntimeError(f"{' '.join(proc.args)} {how}; its log ends:\n{said}")
        time.sleep(0.05)


def _clean_env(runtime):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "WAYLAND_", "WLR_", "DISPLAY"))}
    env["XDG_RUNTIME_DIR"] = str(runtime)
    return env


def start_weston(runtime, width=1600, height=1200, timeout=30.0):
    """A headless Weston in `runtime` (a directory of the caller's, mode 0700)."""
    if shutil.which("weston") is None:
        raise RuntimeError("weston is needed (scripts/packages.sh installs it)")
    log = open(Path(runtime) / "weston.log", "w")
    proc = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--socket=wayland-jikaban", "--idle-time=0",
         "--no-config", f"--width={width}", f"--height={height}"],
        env=_clean_env(runtime), stdout=log, stderr=log, stdin=subprocess.DEVNULL)
    return Compositor(proc, _wait_for_socket(proc, runtime, "wayland-jikaban", log, timeout), log)


def start_sway(runtime, width=1600, height=1200, timeout=30.0):
    """A headless sway in `runtime` (a directory of the caller's, mode 0700). sway refuses to run
    as root, so under root (CI) it runs as nobody, in a runtime directory handed to nobody (so it
    must lie where nobody can reach it, as a fresh one in /tmp does); the caller, root, still
    reaches its socket."""
    if shutil.which("sway") is None:
        raise RuntimeError("sway is needed (scripts/packages.sh installs it)")
    runtime = Path(runtime)
    config = runtime / "sway.config"
    # No X server, no bar, no wallpaper: the compositor alone, one output of a known size. Windows
    # float at the size they ask for, as on a stacking desktop, rather than being tiled to fill it.
    config.write_text(f"xwayland disable\noutput * resolution {width}x{height}\n"
                      "for_window [app_id=\".*\"] floating enable\n")
    as_user = []
    if os.geteuid() == 0:
        os.chown(runtime, 65534, 65534)
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    log = open(runtime / "sway.log", "w")
    env = dict(_clean_env(runtime), HOME=str(runtime), **SWAY_ENV)
    proc = subprocess.Popen([*as_user, "sway", "-c", str(config)], env=env, stdout=log,
                            stderr=log, stdin=subprocess.DEVNULL)
    return Compositor(proc, _wait_for_socket(proc, runtime, "wayland-[0-9]*", log, timeout), log)


COMPOSITORS = {"weston": start_weston, "sway": start_sway}
