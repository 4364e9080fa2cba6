"""What the kernel accounts to a running process: memory, processor time and
context switches, over all its threads."""

import os
import time
from dataclasses import dataclass, field

MIB = 1024


@dataclass
class Memory:
    """Resident memory in MiB, from smaps_rollup. PSS shares the pages of the
    libraries out among every process that maps them, so it moves with whatever
    else runs; anonymous and private memory are the process's own."""
    rss: float
    pss: float
    anonymous: float  # heap, stacks and other pages backed by no file
    private: float  # pages no other process maps, anonymous or not


def memory_mib(pid):
    figures = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, value = line.partition(":")
            if value.strip().endswith("kB"):
                figures[name] = int(value.split()[0]) / MIB
    return Memory(rss=figures["Rss"], pss=figures["Pss"], anonymous=figures["Anonymous"],
                  private=figures["Private_Clean"] + figures["Private_Dirty"])


@dataclass
class Counters:
    at: float
    run_ns: dict = field(default_factory=dict)  # per thread, to the nanosecond
    wakeups: dict = field(default_factory=dict)  # per thread: voluntary switches, each a sleep ended
    preemptions: dict = field(default_factory=dict)  # per thread: involuntary switches
    names: dict = field(default_factory=dict)  # per thread, unique; the first is "main"


def sample(pid):
    counters = Counters(time.monotonic())
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/comm") as comm:
                counters.names[thread] = "main" if thread == str(pid) else comm.read().strip()
            with open(f"/proc/{pid}/task/{thread}/schedstat") as schedstat:
                counters.run_ns[thread] = int(schedstat.read().split()[0])
            with open(f"/proc/{pid}/task/{thread}/status") as status:
                switches = dict(line.split(":") for line in status if "ctxt_switches" in line)
            counters.wakeups[thread] = int(switches["voluntary_ctxt_switches"])
            counters.preemptions[thread] = int(switches["nonvoluntary_ctxt_switches"])
        except FileNotFoundError:  # the thread ended meanwhile
            pass
    _number_namesakes(counters.names)
    return counters


def _number_namesakes(names):
    """Threads that share a name (Qt's two Wayland event threads) told apart
    by the order they were started in: "name 1", "name 2"."""
    by_name = {}
    for thread in sorted(names, key=int):
        by_name.setdefault(names[thread], []).append(thread)
    for name, threads in by_name.items():
        if len(threads) > 1:
            for number, thread in enumerate(threads, 1):
                names[thread] = f"{name} {number}"


@dataclass
class Rates:
    cpu_ms_per_minute: float  # from the scheduler's nanoseconds, threads ended meanwhile left out
    wakeups_per_second: float
    preemptions_per_second: float
    wakeups_per_second_by_thread: dict  # by thread name
    threads: int


def rates(before, after):
    seconds = after.at - before.at

    def grown(name):
        now, then = getattr(after, name), getattr(before, name)
        return sum(value - then.get(thread, 0) for thread, value in now.items())

    by_thread = {}
    for thread, value in after.wakeups.items():
        name = after.names[thread]
        by_thread[name] = by_thread.get(name, 0) + (value - before.wakeups.get(thread, 0)) / seconds
    return Rates(
        cpu_ms_per_minute=grown("run_ns") / 1e6 * 60 / seconds,
        wakeups_per_second=grown("wakeups") / seconds,
        preemptions_per_second=grown("preemptions") / seconds,
        wakeups_per_second_by_thread=by_thread,
        threads=len(after.wakeups))


def load_average():
    """The machine's load over the last minute, as `uptime` shows it."""
    with open("/proc/loadavg") as loadavg:
        return float(loadavg.read().split()[0])


# Qt's plugins that a desktop or Qt's recommended packages bring: the
# platform theme and style, icon engines and image formats, and on Wayland the
# client buffer integration.
PLUGIN_KINDS = ("platformthemes", "styles", "iconengines", "imageformats", "wayland-graphics-integration-client")


def loaded_plugins(pid):
    """The file names of the plugins of PLUGIN_KINDS the process has mapped."""
    found = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(maxsplit=5)
            folders = fields[5].strip().split("/") if len(fields) == 6 else []
            if len(folders) > 2 and folders[-2] in PLUGIN_KINDS:
                found.add(folders[-1])
    return sorted(found)
