#!/usr/bin/env python3
"""Runs every function of every Qt Test program of the suite alone, in a
process of its own, last function first, with the environment its test has;
and then all of a program's functions in one process, last first. A function
that passes only after another has run, or only before, fails here.
The first function of a program runs alone at the start of the program's own
run, the last one at the start of the run last first: neither runs again.

Usage: functions_alone.py CTEST BUILD_DIR TEST..."""

import concurrent.futures
import json
import os
import subprocess
import sys
import time


def qt_tests(ctest, build_dir, names):
    listing = subprocess.run([ctest, "--test-dir", build_dir, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        if test["name"] not in names:
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        environment = dict(os.environ)
        environment.update(entry.split("=", 1) for entry in properties.get("ENVIRONMENT", []))
        yield test["name"], test["command"], environment, properties.get("WORKING_DIRECTORY")


def run(command, environment, folder):
    done = subprocess.run(command, env=environment, cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def check_program(name, command, environment, folder):
    """The failures of one program's functions: (what was run, its output)."""
    code, listed, errors = run(command + ["-functions"], environment, folder)
    if code != 0:
        return [(f"{name} -functions", listed + errors)]
    functions = [line.strip().removesuffix("()") for line in listed.splitlines() if line.strip()]
    if len(functions) < 2:
        return []
    runs = [[function] for function in reversed(functions[1:-1])] + [list(reversed(functions))]
    failures = []
    for chosen in runs:
        code, output, errors = run(command + chosen, environment, folder)
        if code != 0:
            failures.append((f"{name} {' '.join(chosen)}", output + errors))
    return failures


def main():
    ctest, build_dir, *names = sys.argv[1:]
    started = time.monotonic()
    programs = list(qt_tests(ctest, build_dir, set(names)))
    # A program's runs one after another, as they may share files beside it;
    # four programs at a time, as most of their time goes in waiting for ticks.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda program: check_program(*program), programs))
    failures = [failure for result in results for failure in result]
    for what, output in failures:
        print(f"--- FAILED: {what}\n{output[-4000:]}")
    print(f"{len(programs)} programs, each function alone and all last first: "
          f"{len(failures)} failed, {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
