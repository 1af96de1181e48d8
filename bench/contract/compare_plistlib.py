#!/usr/bin/env python3
"""Our settings read beside Python's plistlib, on the very same file.

Runs the contract benchmark (which writes the realistic settings file and
leaves a copy of it here), times plistlib.load on that copy in the same run,
and prints both with the ratios.

usage: compare_plistlib.py BENCH_CONTRACT_BINARY [--cpu N]
"""

import argparse
import io
import json
import os
import plistlib
import subprocess
import sys
import tempfile
import timeit

# label, our benchmark, and whether plistlib opens and reads the file too
CASES = [
    ("fresh parse (bytes in memory)", "SettingsFileFixture/ParseSettingsFresh", False),
    ("fresh read (open, read, parse)", "SettingsFileFixture/ReadAndParseFresh", True),
    ("read of an unchanged file", "SettingsFileFixture/ReadSettingsUnchanged", False),
]


def run_benchmark(binary, copy, cpu):
    command = [binary, "--benchmark_format=json", "--benchmark_filter=ParseSettingsFresh|ReadAndParseFresh|ReadSettingsUnchanged"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    env = dict(os.environ, ORRERY_BENCH_SETTINGS_COPY=copy)
    result = subprocess.run(command, env=env, capture_output=True, text=True, check=True)
    times = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[entry["time_unit"]]
        times[entry["name"]] = entry["cpu_time"] * scale
    return times


def best_time(function):
    timer = timeit.Timer(function)
    number, _ = timer.autorange()
    return min(timer.repeat(repeat=5, number=number)) / number * 1e6


def time_plistlib(path, cpu):
    """plistlib.load from bytes in memory, and from the file opened afresh (us)."""
    if cpu is not None:
        os.sched_setaffinity(0, {cpu})
    with open(path, "rb") as f:
        data = f.read()

    def from_file():
        with open(path, "rb") as f:
            return plistlib.load(f)

    return best_time(lambda: plistlib.load(io.BytesIO(data))), best_time(from_file), len(plistlib.loads(data)), len(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", help="the bench_contract executable")
    parser.add_argument("--cpu", type=int, default=None, help="pin both to this core")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "settings.plist")
        ours = run_benchmark(args.binary, copy, args.cpu)
        in_memory, from_file, keys, size = time_plistlib(copy, args.cpu)

    print(f"settings file: {keys} keys, {size} bytes")
    print(f"plistlib.load, bytes in memory: {in_memory:10.2f} us")
    print(f"plistlib.load, file opened:     {from_file:10.2f} us")
    for label, name, with_file in CASES:
        if name not in ours:
            sys.exit(f"the benchmark printed no {name}")
        theirs = from_file if with_file else in_memory
        print(f"{label:32} {ours[name]:10.2f} us   plistlib / ours = {theirs / ours[name]:7.1f}x")

if __name__ == "__main__":
    main()
