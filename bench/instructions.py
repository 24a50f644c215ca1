#!/usr/bin/python3
"""Instructions per measured event of ui_bench, counted by callgrind: they hold on a loaded
machine, where times move by a quarter.

Usage: instructions.py UI_BENCH [FILTER ...] [--min-time SECONDS]
  FILTER: a benchmark's name, such as BM_CellClickRepaint (default: the three per-event ones).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def measure(bench, name, min_time):
    with tempfile.TemporaryDirectory(prefix="jikaban-cg-") as tmp:
        out = os.path.join(tmp, "callgrind.out")
        env = dict(os.environ)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
             "--collect-atstart=no", bench,
             f"--benchmark_filter=^{name}$", f"--benchmark_min_time={min_time}"],
            env=env, capture_output=True, text=True, check=False)
        events = re.search(r"^measured events: (\d+)$", run.stderr, re.M)
        if run.returncode != 0 or events is None or not os.path.exists(out):
            sys.exit(f"{name}: ui_bench under callgrind failed:\n{run.stderr[-2000:]}")
        with open(out, encoding="utf-8", errors="replace") as f:
            text = f.read()
        total = re.search(r"^(?:summary|totals):\s*(\d+)", text, re.M)
        if total is None:
            sys.exit(f"{name}: no instruction total in callgrind's output")
        count = int(events.group(1))
        if count == 0:
            sys.exit(f"{name}: no event was measured")
        return int(total.group(1)), count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench", help="the ui_bench executable")
    parser.add_argument("filters", nargs="*",
                        default=["BM_CellClickRepaint", "BM_PaletteClickRepaint",
                                 "BM_TickRepaint"])
    parser.add_argument("--min-time", type=float, default=1.0,
                        help="each benchmark's minimum time under valgrind, in seconds")
    args = parser.parse_args()
    print("| event | instructions per event | events measured |")
    print("|---|---|---|")
    for name in args.filters:
        total, count = measure(args.bench, name, args.min_time)
        print(f"| {name} | {total / count / 1000:,.1f} k | {count} |", flush=True)


if __name__ == "__main__":
    main()
