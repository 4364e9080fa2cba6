"""Programs running under callgrind, their instruction counts dumped on request
and read back per function."""

import os
import re
import subprocess
from collections import Counter

from session import TIMEOUT, wait_for

COMPRESSED_NAME = re.compile(r"\((\d+)\)(?: (.*))?")


class Callgrind:
    def __init__(self, session, argv, name, options=(), cwd=None, env=None):
        self._out = os.path.join(session.folder("callgrind"), name)
        self._env = session.env()
        self._dumps = 0
        self.process = session.spawn(["valgrind", "--tool=callgrind", "--quiet",
                                      f"--callgrind-out-file={self._out}", *options, *argv], cwd=cwd, env=env)

    def _control(self, *args):
        subprocess.run(["callgrind_control", *args, str(self.process.pid)], env=self._env,
                       capture_output=True, check=True, timeout=TIMEOUT)

    def zero(self):
        self._control("--zero")

    def dump(self):
        """The counts since the last dump or zeroing, which start again from zero."""
        self._control("--dump")
        self._dumps += 1
        path = f"{self._out}.{self._dumps}"
        wait_for(lambda: os.path.exists(path) and Profile.complete(path), f"the dump {path}", TIMEOUT)
        return Profile(path)


def _short(name):
    """A function's name without its parameters and recursion mark."""
    return name.partition("(")[0]


class Profile:
    """Instructions (Ir) of one dump: the total, and per function its calls and
    its inclusive cost. The total is the dump's `summary:`, what every thread
    ran since the last dump or zeroing; the file's `totals:` only adds up the
    cost lines written into it."""

    def __init__(self, path):
        self.total = 0
        self._calls = Counter()
        self._inclusive = Counter()
        names = {}

        def name(text):
            match = COMPRESSED_NAME.fullmatch(text)
            if not match:
                return text
            if match[2] is not None:
                names[match[1]] = match[2]
            return names[match[1]]

        caller = callee = None
        call_cost_follows = False
        with open(path) as dump:
            for line in dump:
                line = line.rstrip("\n")
                if line.startswith("fn="):
                    caller = _short(name(line[3:]))
                elif line.startswith("cfn="):
                    callee = _short(name(line[4:]))
                elif line.startswith("calls="):
                    self._calls[callee] += int(line[6:].split()[0])
                    call_cost_follows = True
                elif call_cost_follows:
                    # A function calling itself is counted once, at its outermost call.
                    if callee != caller:
                        self._inclusive[callee] += int(line.split()[-1])
                    call_cost_follows = False
                elif line.startswith("summary:"):
                    self.total = int(line.split()[1])

    @staticmethod
    def complete(path):
        """True once callgrind has written the whole dump: its totals line ends it."""
        with open(path, "rb") as dump:
            dump.seek(max(0, os.path.getsize(path) - 200))
            return b"\ntotals:" in dump.read()

    def calls(self, function):
        return self._calls[function]

    def inclusive(self, function):
        return self._inclusive[function]
