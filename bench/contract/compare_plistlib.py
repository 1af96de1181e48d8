#!/usr/bin/env python3
"""Our settings read beside Python's plistlib, on the very same file.

Runs the contract benchmark (which writes the realistic settings file and
leaves a copy of it here, and the files of 10 to 200,000 keys it parses and
writes), times plistlib on those copies in the same run, and prints both with
the ratios: the realistic file read three ways, then parse and write at each
size (the goal is at least 4x at every size).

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


KEY_COUNTS = [10, 1000, 20000, 200000]


def run_benchmark(binary, copy, folder, cpu):
    command = [binary, "--benchmark_format=json",
               "--benchmark_filter=ParseSettingsFresh|ReadAndParseFresh|ReadSettingsUnchanged|PlistKeys/"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    env = dict(os.environ, ORRERY_BENCH_SETTINGS_COPY=copy, ORRERY_BENCH_PLIST_DIR=folder)
    result = subprocess.run(command, env=env, capture_output=True, text=True, check=True)
    times = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if "cpu_time" not in entry:  # the fitted complexity lines
            continue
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


def time_plistlib_sizes(folder, cpu):
    """plistlib.loads and plistlib.dumps of each file of many keys (us), by key count."""
    if cpu is not None:
        os.sched_setaffinity(0, {cpu})
    times = {}
    for count in KEY_COUNTS:
        with open(os.path.join(folder, f"keys-{count}.plist"), "rb") as f:
            data = f.read()
        value = plistlib.loads(data)
        if len(value) != count:
            sys.exit(f"keys-{count}.plist holds {len(value)} keys")
        times[count] = (best_time(lambda: plistlib.loads(data)), best_time(lambda: plistlib.dumps(value)))
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", help="the bench_contract executable")
    parser.add_argument("--cpu", type=int, default=None, help="pin both to this core")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "settings.plist")
        ours = run_benchmark(args.binary, copy, folder, args.cpu)
        in_memory, from_file, keys, size = time_plistlib(copy, args.cpu)
        sizes = time_plistlib_sizes(folder, args.cpu)

    print(f"settings file: {keys} keys, {size} bytes")
    print(f"plistlib.load, bytes in memory: {in_memory:10.2f} us")
    print(f"plistlib.load, file opened:     {from_file:10.2f} us")
    for label, name, with_file in CASES:
        if name not in ours:
            sys.exit(f"the benchmark printed no {name}")
        theirs = from_file if with_file else in_memory
        print(f"{label:32} {ours[name]:10.2f} us   plistlib / ours = {theirs / ours[name]:7.1f}x")
    print()
    print(f"{'keys':>8} {'parse ours':>12} {'plistlib':>12} {'ratio':>7}   {'write ours':>12} {'plistlib':>12} {'ratio':>7}")
    for count in KEY_COUNTS:
        parse, write = ours.get(f"ParsePlistKeys/keys:{count}"), ours.get(f"WritePlistKeys/keys:{count}")
        if parse is None or write is None:
            sys.exit(f"the benchmark printed no parse or write of {count} keys")
        their_parse, their_write = sizes[count]
        print(f"{count:8} {parse:10.1f}us {their_parse:10.1f}us {their_parse / parse:6.1f}x   "
              f"{write:10.1f}us {their_write:10.1f}us {their_write / write:6.1f}x")

if __name__ == "__main__":
    main()
