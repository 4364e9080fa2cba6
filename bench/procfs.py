"""What the kernel accounts to a running process: memory, processor time and
context switches, over all its threads."""

import os
import time
from dataclasses import dataclass, field

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


@dataclass
class Memory:
    """Resident memory in MB, from smaps_rollup. PSS shares the pages of the
    libraries out among every process that maps them, so it moves with whatever
    else runs; anonymous and private memory are the process's own."""
    rss: float
    pss: float
    anonymous: float  # heap, stacks and other pages backed by no file
    private: float  # pages no other process maps, anonymous or not


def memory_mb(pid):
    figures = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, value = line.partition(":")
            if value.strip().endswith("kB"):
                figures[name] = int(value.split()[0]) / 1024
    return Memory(rss=figures["Rss"], pss=figures["Pss"], anonymous=figures["Anonymous"],
                  private=figures["Private_Clean"] + figures["Private_Dirty"])


@dataclass
class Counters:
    at: float
    cpu_ticks: int  # utime + stime of the process, threads gone included
    run_ns: dict = field(default_factory=dict)  # per thread, to the nanosecond
    switches: dict = field(default_factory=dict)  # per thread, voluntary + involuntary
    names: dict = field(default_factory=dict)  # per thread; the first is "main"


def sample(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The name in parentheses may hold blanks; the fields after it do not.
        fields = stat.read().rpartition(")")[2].split()
    counters = Counters(time.monotonic(), int(fields[11]) + int(fields[12]))
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/comm") as comm:
                counters.names[thread] = "main" if thread == str(pid) else comm.read().strip()
            with open(f"/proc/{pid}/task/{thread}/schedstat") as schedstat:
                counters.run_ns[thread] = int(schedstat.read().split()[0])
            with open(f"/proc/{pid}/task/{thread}/status") as status:
                counters.switches[thread] = sum(
                    int(line.split()[1]) for line in status
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except FileNotFoundError:  # the thread ended meanwhile
            pass
    return counters


@dataclass
class Rates:
    cpu_ms_per_minute: float  # from utime + stime, in steps of a clock tick
    exact_cpu_ms_per_minute: float  # from the scheduler's nanoseconds
    switches_per_second: float
    switches_per_second_by_thread: dict  # by thread name, threads of one name summed
    threads: int


def rates(before, after):
    seconds = after.at - before.at

    def grown(name):
        now, then = getattr(after, name), getattr(before, name)
        return sum(value - then.get(thread, 0) for thread, value in now.items())

    by_thread = {}
    for thread, value in after.switches.items():
        name = after.names[thread]
        by_thread[name] = by_thread.get(name, 0) + (value - before.switches.get(thread, 0)) / seconds
    return Rates(
        cpu_ms_per_minute=(after.cpu_ticks - before.cpu_ticks) * 1000 / CLOCK_TICKS * 60 / seconds,
        exact_cpu_ms_per_minute=grown("run_ns") / 1e6 * 60 / seconds,
        switches_per_second=grown("switches") / seconds,
        switches_per_second_by_thread=by_thread,
        threads=len(after.switches))
