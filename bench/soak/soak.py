#!/usr/bin/env python3
"""The long soak: the bot plays hundreds of levels in a row (the shipped set, then the random levels after it)
under the sanitizers, with the run's invariants checked after every frame. After every level the game traces
its resident memory, the objects in its scene and every pool's size ({"event": "soak", ...}); this script
prints them at the levels asked for and their growth since the first, and fails when the run did not win
them all or broke an invariant.

    bench/soak/soak.py [--binary build/asan/apps/pathstrike/pathstrike] [--levels 500] [--report 1,100,500]
                       [--seed 7] [--keep DIR]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time


def soak_lines(trace):
    with open(trace) as lines:
        for line in lines:
            event = json.loads(line)
            if event.get("event") == "soak":
                yield event


def growth(now, first):
    return f"{now - first:+d}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/asan/apps/pathstrike/pathstrike")
    parser.add_argument("--levels", type=int, default=500)
    parser.add_argument("--report", default="1,100,500", help="levels to report, comma-separated")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--keep", help="keep the data folder and trace here instead of a temporary folder")
    args = parser.parse_args()
    report = sorted({int(level) for level in args.report.split(",") if level})

    folder = args.keep or tempfile.mkdtemp(prefix="pathstrike-soak-")
    os.makedirs(folder, exist_ok=True)
    trace = os.path.join(folder, "soak.jsonl")
    env = dict(os.environ)
    # The sanitizers as the test preset sets them; leaks are reported at exit.
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.setdefault("LSAN_OPTIONS", f"suppressions={source}/tests/lsan.supp:print_suppressions=0")
    command = [args.binary, "--headless", "--autoplay", "--levels", str(args.levels), "--seed", str(args.seed),
               "--invariants", "--soak-report", "--trace", trace, "--data-dir", os.path.join(folder, "data")]
    print("running:", " ".join(command), flush=True)
    started = time.time()
    with open(os.path.join(folder, "soak.log"), "w") as log:
        status = subprocess.run(command, env=env, stdout=log, stderr=subprocess.STDOUT).returncode
    minutes = (time.time() - started) / 60

    lines = list(soak_lines(trace))
    won = sum(1 for line in lines if line["won"])
    print(f"exit status {status}, {len(lines)} levels played ({won} won) in {minutes:.1f} min; log in {folder}")
    if not lines:
        sys.exit("no soak lines in the trace")
    first = lines[0]
    print(f"{'level':>6} {'chunk':<22} {'RSS MB':>8} {'growth':>8} {'objects':>8} {'growth':>7} "
          f"{'pooled':>7} {'growth':>7}")
    for line in lines:
        if line["levels"] not in report:
            continue
        print(f"{line['levels']:>6} {line['chunk']:<22} {line['rss_kb'] / 1024:>8.1f} "
              f"{(line['rss_kb'] - first['rss_kb']) / 1024:>+8.1f} {line['objects']:>8} "
              f"{growth(line['objects'], first['objects']):>7} {line['pooled']:>7} "
              f"{growth(line['pooled'], first['pooled']):>7}")
    last = lines[-1]
    grown = [(name, live) for name, live, _ in last["pools"]]
    before = {name: live for name, live, _ in first["pools"]}
    changes = [f"{name} {before.get(name, 0)}->{live}" for name, live in grown if live != before.get(name, 0)]
    print("pools that changed since level 1:", ", ".join(changes) if changes else "none")
    if status != 0 or won < args.levels:
        sys.exit(f"the soak failed: exit status {status}, {won} of {args.levels} levels won")


if __name__ == "__main__":
    main()
