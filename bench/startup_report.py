#!/usr/bin/env python3
"""Start-up time and peak memory of the program as a player meets it.

Beside the floor of starting any process (/bin/true), each measure is the whole process, the
median of several runs from a fresh data folder, with its peak resident memory:
  - headless: the recorded goal-kick minute (bench/plays) and how much faster than real time;
  - window (under Xvfb when there is no display): the goal kick's first frame on screen (also as
    the program logs it with --verbose: milliseconds from main() to the first present), and five
    seconds of the start scene. The Xvfb start alone is measured too, to be subtracted.

    bench/startup_report.py [BUILD_DIR] [RUNS]     (defaults: build, 9)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAY = os.path.join(ROOT, "bench", "plays", "goal_kick-stage.jsonl")
PLAY_SECONDS = 3603 / 60


def run_once(wrapper, command, data, peak_file):
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    # GNU time reports the peak of the measured program itself, not of a wrapper around it.
    timed = wrapper + ["/usr/bin/time", "-f", "%M", "-o", peak_file] + command
    began = time.perf_counter()
    code = subprocess.run(timed, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    seconds = time.perf_counter() - began
    if code != 0:
        sys.exit(f"failed ({code}): {' '.join(timed)}")
    with open(peak_file) as peak:
        return seconds, int(peak.read().split()[-1]) / 1024


def measure(command, data, runs, wrapper=()):
    peak_file = data + ".peak"
    results = [run_once(list(wrapper), command, data, peak_file) for _ in range(runs)]
    return (statistics.median(s for s, _ in results), statistics.median(m for _, m in results))


def first_frame(wrapper, command, data, runs):
    """Median milliseconds from main() to the first frame on screen, as the program logs it."""
    waits = []
    for _ in range(runs):
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        err = subprocess.run(list(wrapper) + command + ["--verbose"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True).stderr
        for text in err.splitlines():
            if "First frame on screen" in text:
                waits.append(float(text.split("screen")[1].split()[0]))
    return statistics.median(waits) if waits else float("nan")


def line(name, seconds, megabytes, extra=""):
    print(f"{name:36} {seconds * 1e3:8.1f} ms {megabytes:7.1f} MB {extra}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    program = os.path.join(build, "platform", "desktop", "tumblewick")
    assets = os.path.join(build, "assets")
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, "data")
        game = [program, "--data-dir", data, "--asset-dir", assets]
        line("floor (/bin/true)", *measure(["/bin/true"], data, runs))
        seconds, megabytes = measure(
            game + ["--headless", "--event", "1", "--start", "stage", "--seed", "7",
                    "--scenario", PLAY], data, runs)
        line("headless, recorded minute of play", seconds, megabytes,
             f"({PLAY_SECONDS / seconds:.0f}x real time)")
        # Each window run gets its own server: xvfb-run's start is then part of every measure,
        # and measured alone so it can be taken off.
        window = [] if os.environ.get("DISPLAY") else [
            "xvfb-run", "-a", "-s", "-screen 0 1280x720x24"]
        if window and not shutil.which("xvfb-run"):
            return
        line("window: Xvfb alone", *measure(["/bin/true"], data, runs, window))
        first = game + ["--event", "1", "--frames", "1", "--screenshot",
                        os.path.join(scratch, "first.png")]
        line("window: goal kick's first frame", *measure(first, data, runs, window),
             f"(on screen {first_frame(window, first, data, runs):.0f} ms after main; the rest"
             " is Xvfb, the screenshot's PNG and the exit)")
        line("window: start scene for 5 s", *measure(
            game + ["--frames", "300", "--screenshot", os.path.join(scratch, "start.png")],
            data, runs, window))


if __name__ == "__main__":
    main()
