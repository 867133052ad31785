"""Checks that are counted rather than stopped at, for the test scripts that read exported files.

Each failed check is named on standard error; outcome() ends the script with status 1 when any
failed, so one run reports every fault it finds.
"""
import os
import subprocess
import sys

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, **kwargs).stdout


def export(program, path, *arguments):
    """program --export path arguments..., with a settings folder of its own beside the file."""
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.dirname(path))
    subprocess.run([program, "--export", path, *arguments], check=True, env=env)


def outcome():
    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        return 1
    print("all checks passed")
    return 0
