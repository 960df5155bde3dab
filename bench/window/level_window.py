#!/usr/bin/env python3
"""Frame rate, draw calls and peak memory of one level played in a real window.

The bot plays the level in a 540 x 960 window under Xvfb with Mesa's software GL (llvmpipe), frames
stepped by 1/60 s but drawn as fast as they come, so the figure is what the machine can draw, not a
frame cap. The game's trace summary gives the frames drawn per wall-clock second and the mean and
largest glDraw* calls of a frame (overlays included); the peak resident memory is the game
process's own (getrusage of the finished child, not the X server's).

    bench/window/level_window.py [--binary build/release/apps/pathstrike/pathstrike]
                                 [--level assets/levels/Level_7.json] [--frames 600] [--runs 3]
"""
import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile


def one_run(binary, level, frames, size):
    with tempfile.TemporaryDirectory() as data_dir:
        trace = os.path.join(data_dir, "trace.jsonl")
        peak_file = os.path.join(data_dir, "peak_kb")
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", ASAN_OPTIONS="detect_leaks=0")
        # vblank_mode=0 lets Mesa present without waiting for a refresh that Xvfb never has.
        env["vblank_mode"] = "0"
        game = [binary, "--autoplay", "--levels", "1", "--fixed-dt", "0.016666667", "--frames", str(frames),
                "--window", size, "--chunk", level, "--data-dir", data_dir, "--trace", trace]
        # A small parent inside the X session waits for the game alone, so the peak is the game's and
        # not the X server's.
        measure = ("import resource, subprocess, sys; subprocess.run(sys.argv[2:], check=True); "
                   "open(sys.argv[1], 'w').write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))")
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {size}x24", sys.executable, "-c", measure, peak_file] + game
        subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(peak_file) as f:
            peak_mb = int(f.read()) / 1024.0
        with open(trace) as lines:
            summary = [json.loads(line) for line in lines if '"summary"' in line]
        if not summary or "fps" not in summary[-1]:
            sys.exit("the trace has no window summary: was the game drawn in a window?")
        s = summary[-1]
        return s["fps"], s["draw_calls"], s["max_draw_calls"], peak_mb


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/release/apps/pathstrike/pathstrike")
    parser.add_argument("--level", default="assets/levels/Level_7.json")
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--window", default="540x960")
    args = parser.parse_args()
    if not shutil.which("xvfb-run"):
        sys.exit("xvfb-run is missing (Debian package xvfb)")
    runs = [one_run(args.binary, args.level, args.frames, args.window) for _ in range(args.runs)]
    fps = [r[0] for r in runs]
    print(f"{os.path.basename(args.level)} at {args.window}, {args.frames} frames, {args.runs} runs: "
          f"median {statistics.median(fps):.1f} fps (min {min(fps):.1f}), "
          f"{statistics.mean(r[1] for r in runs):.1f} draw calls a frame (max {max(r[2] for r in runs)}), "
          f"peak resident memory {max(r[3] for r in runs):.1f} MB")


if __name__ == "__main__":
    main()
