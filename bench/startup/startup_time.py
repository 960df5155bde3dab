#!/usr/bin/env python3
"""Wall time from launching the game to its interactive main menu, the loader's authored wait excluded.

The game runs headless with frames stepped by --fixed-dt 0.1, so the loader's timed wait passes in a
handful of frames that cost only their own work; what is left is process start, asset loading and the
frames up to the menu. The game's trace marks the moment with {"event": "interactive", "wall": s}.

    bench/startup/startup_time.py [--binary build/release/apps/pathstrike/pathstrike] [--runs 7]

Under bench/run the binary is the one of the build it runs ($PATHSTRIKE_BUILD_DIR).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(binary):
    with tempfile.TemporaryDirectory() as data_dir:
        trace = os.path.join(data_dir, "trace.jsonl")
        launched = time.time()
        subprocess.run([binary, "--headless", "--fixed-dt", "0.1", "--frames", "120", "--data-dir", data_dir,
                        "--trace", trace], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as lines:
            for line in lines:
                event = json.loads(line)
                if event.get("event") == "interactive":
                    return (event["wall"] - launched) * 1000.0
    sys.exit("no interactive event in the trace: the main menu never showed")


def main():
    parser = argparse.ArgumentParser()
    build = os.environ.get("PATHSTRIKE_BUILD_DIR", "build/release")  # bench/run names its build
    parser.add_argument("--binary", default=os.path.join(build, "apps", "pathstrike", "pathstrike"))
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    times = [one_run(args.binary) for _ in range(args.runs)]
    print(f"start-up to interactive main menu ({os.cpu_count()} cores, {args.runs} runs): "
          f"median {statistics.median(times):.0f} ms, min {min(times):.0f} ms, max {max(times):.0f} ms")
    # One figure for bench/run's table.
    print(f"@row\tstart-up to interactive main menu, median of {args.runs}\t{statistics.median(times):.1f}\tms")


if __name__ == "__main__":
    main()
