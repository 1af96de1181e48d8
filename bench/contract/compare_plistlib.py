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

CASES = {
    "fresh parse": "SettingsFileFixture/ParseSettingsFresh",
    "read of an unchanged file": "SettingsFileFixture/ReadSettingsUnchanged",
}


def run_benchmark(binary, copy, cpu):
    command = [binary, "--benchmark_format=json", "--benchmark_filter=ParseSettingsFresh|ReadSettingsUnchanged"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    env = dict(os.environ, ORRERY_BENCH_SETTINGS_COPY=copy)
    result = subprocess.run(command, env=env, capture_output=True, text=True, check=True)
    times = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[entry["time_unit"]]
        times[entry["name"]] = entry["cpu_time"] * scale
    return times


def time_plistlib(path, cpu):
    if cpu is not None:
        os.sched_setaffinity(0, {cpu})
    with open(path, "rb") as f:
        data = f.read()
    timer = timeit.Timer(lambda: plistlib.load(io.BytesIO(data)))
    number, _ = timer.autorange()
    best = min(timer.repeat(repeat=5, number=number)) / number
    return best * 1e6, len(plistlib.loads(data)), len(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", help="the bench_contract executable")
    parser.add_argument("--cpu", type=int, default=None, help="pin both to this core")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "settings.plist")
        ours = run_benchmark(args.binary, copy, args.cpu)
        theirs, keys, size = time_plistlib(copy, args.cpu)

    print(f"settings file: {keys} keys, {size} bytes")
    print(f"plistlib.load: {theirs:10.2f} us")
    for label, name in CASES.items():
        if name not in ours:
            sys.exit(f"the benchmark printed no {name}")
        print(f"{label:26} {ours[name]:10.2f} us   plistlib / ours = {theirs / ours[name]:7.1f}x")


if __name__ == "__main__":
    main()
