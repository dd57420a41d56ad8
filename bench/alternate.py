#!/usr/bin/env python3
"""Alternates start-up commands and times each from its process start to the
line "loaded" on its standard output: the way to tell one build from
another by 1 %, which the start-up driver's ratio to the bare program is too
noisy to show.

    bench/alternate.py ROUNDS "COMMAND ARGS..." "COMMAND ARGS..." ...

Each command is a whole command line (bench_startup --skyloft of a build,
bare_browser, bare_splash). Each gets user folders of its own under a
temporary folder, kept for all its rounds; the first round warms the caches
and is not counted. Prints each command's median in ms and, for every
command after the first, the median and mean of its per-round ratio to the
first. Run it on an X server of its own (DISPLAY) with QT_QPA_PLATFORM=xcb,
LANG=C and, as root, QTWEBENGINE_DISABLE_SANDBOX=1, as bench_startup sets
for its programs.
"""
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def environment(home):
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_CACHE_HOME=home + "/cache")
    return env


def once(command, env, timeout=60):
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True, env=env)
    elapsed = None
    for line in process.stdout:
        if line.strip() == "loaded":
            elapsed = (time.monotonic() - started) * 1000
            break
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    return elapsed


def main():
    if len(sys.argv) < 3 or not sys.argv[1].isdigit():
        sys.exit(__doc__)
    rounds = int(sys.argv[1])
    commands = [shlex.split(c) for c in sys.argv[2:]]
    with tempfile.TemporaryDirectory() as folder:
        envs = [environment(f"{folder}/{i}") for i in range(len(commands))]
        times = [[] for _ in commands]
        for round_ in range(rounds + 1):
            for i, command in enumerate(commands):
                ms = once(command, envs[i])
                if ms is None:
                    sys.exit(f"{' '.join(command)}: no 'loaded' line")
                if round_:
                    times[i].append(ms)
    for i, command in enumerate(commands):
        line = f"{' '.join(command)}: {statistics.median(times[i]):.1f} ms"
        if i:
            ratios = [a / b for a, b in zip(times[i], times[0])]
            line += (f", per round / first {statistics.median(ratios):.3f}"
                     f" (mean {statistics.mean(ratios):.3f})")
        print(line)


if __name__ == "__main__":
    main()
