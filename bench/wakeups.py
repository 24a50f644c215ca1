#!/usr/bin/python3
"""Wake-ups of the game at rest: context switches of every thread on a private Xvfb with a window
manager, with no game, with the clock running, paused and on an ended board; and with --callgrind
the instructions a second of ticking costs.

Usage: wakeups.py [--build BUILD] [--seconds 20] [--subject LABEL:COMMAND ...] [--callgrind]

A thread that sleeps and is woken is switched out voluntarily once per wake-up, so the voluntary
context switches (/proc/PID/task/*/status) of all threads over the window count the process's
wake-ups; involuntary ones are preemptions, shown beside them. The states are reached with keys
sent through XTEST (xdotool): the number box holds the keyboard at start-up; Return there starts
problem 1; P pauses and resumes; ten misses end the game. Each state is left to settle before it
is measured, the one with the number box's caret longer than the caret's ten-second blinking.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / "scripts"))
from xvfb_display import start_xvfb  # noqa: E402

# Problem 1's third cell is empty and takes palette number 6: kanji 1 there is a miss.
MISS_CELL_STEPS = ["Right", "Right"]
WRONG_SLOT = "1"


def switches(pid):
    """{thread id: (name, voluntary, involuntary)} for every live thread."""
    threads = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            text = (task / "status").read_text()
        except OSError:
            continue
        fields = dict(line.split(":", 1) for line in text.splitlines() if ":" in line)
        threads[task.name] = (fields["Name"].strip(),
                              int(fields["voluntary_ctxt_switches"]),
                              int(fields["nonvoluntary_ctxt_switches"]))
    return threads


def measure(pid, seconds):
    before = switches(pid)
    time.sleep(seconds)
    after = switches(pid)
    rows = []
    for tid, (name, vol, invol) in sorted(after.items(), key=lambda t: int(t[0])):
        _, vol0, invol0 = before.get(tid, (name, 0, 0))
        rows.append((name, (vol - vol0) / seconds, (invol - invol0) / seconds))
    return rows


def key(env, *keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], env=env, check=True)


def wait_active(env, pid, timeout=60.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        got = subprocess.run(["xdotool", "getactivewindow", "getwindowpid"], env=env,
                             capture_output=True, text=True)
        if got.returncode == 0 and got.stdout.strip() == str(pid):
            return
        time.sleep(0.1)
    sys.exit("the game's window never became the active one")


def start(argv, env, wrapper=()):
    proc = subprocess.Popen([*wrapper, *argv], env=env, start_new_session=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return proc


def stop(proc):
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=30)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def wakeups(argv, env, seconds, settle_caret):
    """[(state, rows)] for one start of the subject."""
    proc = start(argv, env)
    try:
        wait_active(env, proc.pid)
        results = []
        time.sleep(settle_caret)
        results.append(("no game", measure(proc.pid, seconds)))
        key(env, "Return")  # 問題セット with the number box's 1
        time.sleep(2)
        results.append(("running clock", measure(proc.pid, seconds)))
        key(env, "p")
        time.sleep(2)
        results.append(("paused", measure(proc.pid, seconds)))
        key(env, "p", *MISS_CELL_STEPS, WRONG_SLOT, *(["Return"] * 10))
        time.sleep(3)  # the last miss's flash
        results.append(("ended", measure(proc.pid, seconds)))
        return results
    finally:
        stop(proc)


def tick_instructions(argv, env, seconds, warm):
    """Instructions per second of a running clock, callgrind switched on for `seconds` once the
    clock has run `warm` seconds: by then every digit has been drawn at each place the time shows
    it, and no tick renders a glyph for the first time."""
    with tempfile.TemporaryDirectory(prefix="jikaban-wake-") as tmp:
        out = os.path.join(tmp, "callgrind.out")
        proc = start(argv, env, ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                 f"--callgrind-out-file={out}"])
        try:
            wait_active(env, proc.pid, timeout=180)
            key(env, "Return")
            time.sleep(warm)
            subprocess.run(["callgrind_control", "--instr=on", str(proc.pid)], check=True,
                           capture_output=True)
            time.sleep(seconds)
            subprocess.run(["callgrind_control", "--instr=off", str(proc.pid)], check=True,
                           capture_output=True)
        finally:
            stop(proc)
        text = Path(out).read_text(encoding="utf-8", errors="replace")
        total = re.search(r"^totals:\s*(\d+)", text, re.M)
        if total is None:
            sys.exit("no instruction total in callgrind's output")
        return int(total.group(1)) / seconds


def cpu_s(pid):
    return sum(int((t / "schedstat").read_text().split()[0])
               for t in Path(f"/proc/{pid}/task").iterdir()) / 1e9


def resize_cost(argv, env, server_pid, scale, steps=20):
    """CPU seconds of the game and of the X server per whole-window repaint at `scale`, each
    repaint caused by a resize step of 4 px (and back)."""
    proc = start(argv, env)
    try:
        wait_active(env, proc.pid)
        window = subprocess.run(["xdotool", "getactivewindow"], env=env, capture_output=True,
                                text=True, check=True).stdout.strip()
        width, height = round(681 * scale), round(669 * scale)
        subprocess.run(["xdotool", "windowsize", window, str(width), str(height)], env=env,
                       check=True)
        time.sleep(3)
        game0, server0 = cpu_s(proc.pid), cpu_s(server_pid)
        for step in range(steps):
            grow = 4 if step % 2 == 0 else 0
            subprocess.run(["xdotool", "windowsize", "--sync", window, str(width + grow),
                            str(height + grow)], env=env, check=True)
            time.sleep(0.3)
        return (cpu_s(proc.pid) - game0) / steps, (cpu_s(server_pid) - server0) / steps
    finally:
        stop(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", type=Path, default=REPO / "build")
    ap.add_argument("--seconds", type=float, default=20.0, help="length of each measurement")
    ap.add_argument("--subject", action="append", default=[], metavar="LABEL:COMMAND",
                    help="measure this command too (split on spaces)")
    ap.add_argument("--variant", action="append", default=[], metavar="LABEL:VAR=VAL,...",
                    help="also measure the game with these environment variables")
    ap.add_argument("--resize", action="append", type=float, default=[], metavar="SCALE",
                    help="also measure the CPU of a whole-window repaint at this scale, the "
                         "game's and the X server's (repeatable)")
    ap.add_argument("--callgrind", action="store_true",
                    help="also count the instructions of ten seconds of ticking")
    ap.add_argument("--warm", type=float, default=65.0,
                    help="seconds the clock runs before callgrind counts (default 65)")
    args = ap.parse_args()
    for tool in ("xdotool", "openbox"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed")
    subjects = [("字花盤", [str(args.build / "src" / "ui" / "jikaban")], {})]
    for s in args.subject:
        label, _, command = s.partition(":")
        subjects.append((label, command.split(), {}))
    for v in args.variant:
        label, _, assignments = v.partition(":")
        subjects.append((label, subjects[0][1],
                         dict(a.split("=", 1) for a in assignments.split(",") if a)))

    home = Path(tempfile.mkdtemp(prefix="jikaban-wake-"))
    (home / "run").mkdir(mode=0o700)
    xvfb, display = start_xvfb("3000x2800x24" if args.resize else "1280x1024x24",
                               extra_args=("-br",))
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": str(home), "DISPLAY": display,
           "XDG_RUNTIME_DIR": str(home / "run"), "LANG": os.environ.get("LANG", "C.UTF-8"),
           "QT_QPA_PLATFORM": "xcb"}
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        time.sleep(1)
        if args.resize:
            print("| subject | scale | game CPU per repaint, ms | X server CPU per repaint, ms |")
            print("|---|---|---|---|")
            for label, argv, extra in subjects:
                for scale in args.resize:
                    game, server = resize_cost(argv, {**env, **extra}, xvfb.pid, scale)
                    print(f"| {label} | {scale:g} | {game * 1000:.1f} | {server * 1000:.1f} |",
                          flush=True)
            return
        print(f"Wake-ups per second over {args.seconds:g} s, "
              f"{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {os.cpu_count()} CPUs, "
              f"load {os.getloadavg()[0]:.1f}, Xvfb + openbox\n")
        print("| subject | state | voluntary / s | involuntary / s | by thread (voluntary) |")
        print("|---|---|---|---|---|")
        for label, argv, extra in subjects:
            for state, rows in wakeups(argv, {**env, **extra}, args.seconds,
                                       settle_caret=12.0):
                vol = sum(r[1] for r in rows)
                invol = sum(r[2] for r in rows)
                threads = ", ".join(f"{n} {v:.2f}" for n, v, _ in rows if v > 0) or "none"
                print(f"| {label} | {state} | {vol:.2f} | {invol:.2f} | {threads} |", flush=True)
        if args.callgrind:
            print("\n| subject | instructions per second, clock running |")
            print("|---|---|")
            for label, argv, extra in subjects:
                per_second = tick_instructions(argv, {**env, **extra}, 10.0, args.warm)
                print(f"| {label} | {per_second / 1000:,.0f} k |", flush=True)
    finally:
        os.killpg(wm.pid, signal.SIGTERM)
        wm.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
