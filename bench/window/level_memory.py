#!/usr/bin/env python3
"""Peak resident memory of the heaviest shipped levels, headless and in a window, and where it goes.

The bot plays each level for a number of frames, headless and in a 540 x 960 window under Xvfb with
Mesa's software GL (llvmpipe). A watcher next to the game reads the game's /proc/PID/smaps every few
milliseconds and keeps the reading with the largest resident total, so the breakdown is the one of
the peak. The peak itself is VmHWM (the kernel's high-water mark, read up to the last moment).

Resident memory is split into
  binary      the game's own code and data pages (file-backed)
  gl driver   pages of the GL stack's libraries (Mesa, X client libraries; file-backed)
  jit         pages of the shader compiler llvmpipe JITs with (libLLVM and the libraries only it
              loads; file-backed, their relocated data included): what a GPU's driver would not map
  other libs  every other shared library (file-backed)
  main heap   glibc's main arena ([heap], the brk segment)
  anonymous   every other private anonymous mapping: glibc's thread arenas, thread stacks, large
              blocks malloc maps on its own, and the driver's buffers (tiles, framebuffers, JIT code)
  own anon    main heap + anonymous: the process's private anonymous memory, the part that is not
              shared pages of files.

With --driver-split the window runs are repeated with Mesa told to use one rendering thread
(LP_NUM_THREADS=1), to show how much of the window's memory llvmpipe's threads take. That is a
measuring aid only: the game never sets it for players.

Under bench/run the binary is the one of the build it runs ($PATHSTRIKE_BUILD_DIR), and each
level and mode gives two table rows: the peak and the process's own anonymous memory at it.

    bench/window/level_memory.py [--binary build/release/apps/pathstrike/pathstrike]
                                 [--levels Level_30 Level_12 Level_20] [--frames 900] [--runs 2]
                                 [--modes headless window] [--driver-split]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

JIT_LIBRARIES = ("libLLVM", "libz3", "libedit", "libxml2", "libicu", "libffi", "libtinfo")
GL_LIBRARIES = ("libgallium", "_dri.so", "libGLX", "libGL.so", "libGLdispatch", "libEGL", "libgbm", "libglapi",
                "libdrm", "libX", "libxcb", "libvulkan", "libelf", "libsensors", "libexpat", "libbsd", "libmd",
                "libzstd", "libwayland")
CATEGORIES = ("binary", "gl driver", "jit", "other libs", "main heap", "anonymous")


def read_smaps(pid, binary):
    """Resident kB per category and the process's VmHWM, or None once it has gone."""
    totals = dict.fromkeys(CATEGORIES, 0)
    try:
        with open(f"/proc/{pid}/smaps") as f:
            lines = f.readlines()
        with open(f"/proc/{pid}/status") as f:
            hwm = next((int(line.split()[1]) for line in f if line.startswith("VmHWM:")), 0)
    except (FileNotFoundError, ProcessLookupError, StopIteration, PermissionError):
        return None
    category = "anonymous"
    for line in lines:
        fields = line.split()
        if not fields:
            continue
        if "-" in fields[0] and not fields[0].endswith(":"):
            path = fields[5] if len(fields) > 5 else ""
            if path == "[heap]":
                category = "main heap"
            elif not path or path.startswith("["):
                category = "anonymous"
            elif os.path.realpath(path) == binary:
                category = "binary"
            elif any(name in os.path.basename(path) for name in JIT_LIBRARIES):
                category = "jit"
            elif any(name in os.path.basename(path) for name in GL_LIBRARIES) or "/dri/" in path:
                category = "gl driver"
            else:
                category = "other libs"
        elif fields[0] == "Rss:":
            totals[category] += int(fields[1])
    return totals, hwm


def watch(child, binary, period):
    """Polls the game until it exits; the reading of the largest total, and the last VmHWM."""
    best, hwm = None, 0
    # A finished child stays a zombie with an empty smaps until it is waited for, so ask it first.
    while child.poll() is None:
        reading = read_smaps(child.pid, binary)
        if reading is None:
            break
        totals, hwm = reading[0], max(hwm, reading[1])
        if best is None or sum(totals.values()) > sum(best.values()):
            best = totals
        time.sleep(period)
    return best or dict.fromkeys(CATEGORIES, 0), hwm


def measure_child(argv):
    """Inside the X session (or without one): starts the game, watches it, prints one JSON line."""
    out_file, binary, period = argv[0], argv[1], float(argv[2])
    game = argv[3:]
    started = time.monotonic()
    child = subprocess.Popen(game, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    best, hwm = watch(child, os.path.realpath(binary), period)
    status = child.wait()
    # The rusage peak covers the moments between two readings, too.
    import resource
    hwm = max(hwm, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
    with open(out_file, "w") as f:
        json.dump({"status": status, "peak_kb": hwm, "breakdown_kb": best,
                   "seconds": time.monotonic() - started}, f)


def one_run(args, level, window, extra_env):
    with tempfile.TemporaryDirectory() as data_dir:
        result = os.path.join(data_dir, "result.json")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        env.update(extra_env)
        game = [args.binary, "--autoplay", "--levels", "1", "--frames", str(args.frames), "--seed", "7",
                "--chunk", os.path.join(args.assets, level + ".json"), "--data-dir", data_dir]
        if window:
            # vblank_mode=0: Xvfb has no refresh to wait for, so frames come as fast as they are drawn.
            env.update(LIBGL_ALWAYS_SOFTWARE="1", vblank_mode="0")
            game += ["--fixed-dt", "0.016666667", "--window", args.window]
        else:
            game += ["--headless"]
        watcher = [sys.executable, os.path.abspath(__file__), "--measure-child", result, args.binary,
                   str(args.period)] + game
        if window:
            watcher = ["xvfb-run", "-a", "-s", f"-screen 0 {args.window}x24"] + watcher
        subprocess.run(watcher, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(result) as f:
            return json.load(f)


def row(label, runs):
    best = max(runs, key=lambda r: r["peak_kb"])
    b = best["breakdown_kb"]
    own = b["main heap"] + b["anonymous"]
    cells = [f"{best['peak_kb'] / 1024:7.1f}", f"{own / 1024:7.1f}"] + [f"{b[c] / 1024:7.1f}" for c in CATEGORIES]
    status = "" if all(r["status"] in (0, 2) for r in runs) else "  (exit " + str(best["status"]) + ")"
    return f"{label:<28}" + "".join(f"{c:>11}" for c in cells) + status


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--measure-child":
        measure_child(sys.argv[2:])
        return
    parser = argparse.ArgumentParser()
    build = os.environ.get("PATHSTRIKE_BUILD_DIR", "build/release")  # bench/run names its build
    parser.add_argument("--binary", default=os.path.join(build, "apps", "pathstrike", "pathstrike"))
    parser.add_argument("--assets", default="assets/levels")
    parser.add_argument("--levels", nargs="+", default=["Level_30", "Level_12", "Level_20"])
    parser.add_argument("--modes", nargs="+", default=["headless", "window"], choices=["headless", "window"])
    parser.add_argument("--frames", type=int, default=900)
    parser.add_argument("--runs", type=int, default=2)
    parser.add_argument("--window", default="540x960")
    parser.add_argument("--period", type=float, default=0.02, help="seconds between two readings")
    parser.add_argument("--driver-split", action="store_true",
                        help="also run the window with llvmpipe on one thread (measuring only)")
    args = parser.parse_args()
    if "window" in args.modes and not shutil.which("xvfb-run"):
        sys.exit("xvfb-run is missing (Debian package xvfb)")
    if not os.path.exists(args.binary):
        sys.exit(f"{args.binary}: no such game binary (build the release preset first)")
    variants = [(mode, {}) for mode in args.modes]
    if args.driver_split and "window" in args.modes:
        variants.append(("window", {"LP_NUM_THREADS": "1"}))
    header = ["peak", "own anon"] + list(CATEGORIES)
    print(f"peak resident memory, MB ({args.frames} frames, max of {args.runs} runs; breakdown at the peak)")
    print(f"{'level / mode':<28}" + "".join(f"{h:>11}" for h in header))
    for level in args.levels:
        for mode, env in variants:
            runs = [one_run(args, level, mode == "window", env) for _ in range(args.runs)]
            label = f"{level} {mode}" + (" 1 thread" if env else "")
            print(row(label, runs), flush=True)
            if not env:
                best = max(runs, key=lambda r: r["peak_kb"])
                own = best["breakdown_kb"]["main heap"] + best["breakdown_kb"]["anonymous"]
                print(f"@row\tpeak resident memory, {label}\t{best['peak_kb'] / 1024:.1f}\tMB")
                print(f"@row\town anonymous memory at that peak, {label}\t{own / 1024:.1f}\tMB")


if __name__ == "__main__":
    main()
