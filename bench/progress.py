"""What the benchmark is doing, on standard error; the table alone goes to
standard output."""

import sys


def progress(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)
