"""System calls of the programs, seen through strace: how many a running
program makes, and when a click on the badge is handed over to the sound player."""

import os
import re
import subprocess
import time
from collections import Counter
from dataclasses import dataclass

from session import TIMEOUT, stop, wait_for

LINE = re.compile(r"(\d+) +(\d+\.\d+) (\w+)\((.*)")


@dataclass(frozen=True)
class Handover:
    started_ns: int  # realtime of the handler's first system call
    handed_ns: int  # realtime of the worker's wake-up


def count_calls(session, pids, seconds):
    """System calls per second of each running process over `seconds`, in all,
    and per call name."""
    tracers = {pid: subprocess.Popen(["strace", "-c", "-f", "-q", "-o", _summary(session, pid),
                                      "-p", str(pid)], stderr=subprocess.DEVNULL)
               for pid in pids}
    time.sleep(seconds)
    counts = {}
    for pid, tracer in tracers.items():
        stop(tracer)  # a tracer that attached detaches on a signal, and writes its summary
        per_call = Counter()
        with open(_summary(session, pid)) as summary:
            for line in summary:
                fields = line.split()
                # % time, seconds, usecs/call, calls, [errors,] name
                if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                    per_call[fields[-1]] = int(fields[3]) / seconds
        counts[pid] = per_call
    return counts


def _summary(session, pid):
    return os.path.join(session.root, f"calls-{pid}.txt")


class Traced:
    """A program running under strace, logging with their times only the system
    calls that mark a click on the badge: the program's own file name read
    (readlink of /proc/self/exe), the list opened, and the wake-up of the sound
    player's worker (the first futex wake after that), which is the hand-over."""

    def __init__(self, session, argv, cwd=None):
        self._log = os.path.join(session.root, "strace.log")
        self._tracer = session.spawn(
            ["strace", "-f", "--seccomp-bpf", "-ttt", "-o", self._log,
             "-e", "trace=readlink,readlinkat,openat,futex", *argv], cwd=cwd)
        self.pid = wait_for(self._program_pid, "the traced program", TIMEOUT)

    def _program_pid(self):
        if not os.path.exists(self._log):
            return None
        with open(self._log) as log:
            first = log.readline().split()
        return int(first[0]) if first else None

    def stop(self):
        # The tracer outlives a signal of its own; it ends with its program.
        os.kill(self.pid, 15)
        stop(self._tracer)

    def handovers(self):
        """Every click's hand-over seen so far, in order."""
        found = []
        started = opened = None
        with open(self._log) as log:
            for line in log:
                match = LINE.match(line)
                if not match or int(match[1]) != self.pid:
                    continue
                at = round(float(match[2]) * 1e9)
                call, arguments = match[3], match[4]
                if call.startswith("readlink") and '"/proc/self/exe"' in arguments:
                    started, opened = at, False
                elif call == "openat" and started and 'sounds.lst"' in arguments:
                    opened = True
                elif call == "futex" and opened and "FUTEX_WAKE" in arguments:
                    found.append(Handover(started, at))
                    started = opened = None
        return found
