"""Orbiphon, xclock showing the same text and xload running idle side by side,
each on a desktop of its own, so that each X server's time is the time its one
program causes; a desktop with no program gives the server's own time, which
is taken off. All are sampled at the same moments, window after window."""

import contextlib
import statistics
import time
from dataclasses import dataclass, field

import procfs
from progress import progress
from session import Session, stop
from stats import paired_difference
from table import ORBIPHON, Row, Spread, at_most, at_most_times_xclock, markdown
from watcher import Watcher, clock_lags

SETTLED_S = 10  # memory is read this long after the start
WHOLE = (0, 0, 1 << 15, 1 << 15)  # xclock's time text fills its window


@dataclass
class Program:
    name: str
    argv: list
    window: dict  # how its window is found: by name or klass
    env: dict = field(default_factory=dict)
    time_area: tuple = None  # where it draws the time, for the clock lag


class Running:
    """A program on its own desktop, with the X server of that desktop."""

    def __init__(self, program, session, xwatch):
        self.program = program
        self.session = session
        self.server = session.x_server_pid()
        self.process = session.spawn(program.argv, env=program.env) if program.argv else None
        self.window = session.wait_window(**program.window) if program.argv else None
        self.drawing = Watcher(session, xwatch, [self.window] if self.window else [])

    def sample(self):
        return (procfs.sample(self.process.pid) if self.process else None), procfs.sample(self.server)


@dataclass
class Window:
    """One idle window: per program the rates of the program and of its server."""
    programs: dict
    servers: dict
    load: float


class SideBySide(contextlib.ExitStack):
    """The programs running, the first on `main`, each other on a desktop of
    its own; with a last desktop that runs no program."""

    def __init__(self, main, programs, xwatch):
        super().__init__()
        self.programs = programs
        self._main = main
        self._xwatch = xwatch
        self.running = {}
        self.started = None

    def __enter__(self):
        super().__enter__()
        try:
            self.started = time.monotonic()
            for program in self.programs:
                session = self._main if not self.running else self.enter_context(Session())
                running = self.running[program.name] = Running(program, session, self._xwatch)
                self.callback(stop, running.process)
            self._empty = Running(Program("", [], {}), self.enter_context(Session()), self._xwatch)
        except BaseException:
            self.close()
            raise
        return self

    def memory(self):
        return {name: procfs.memory_mib(running.process.pid) for name, running in self.running.items()}

    def window(self, seconds):
        everyone = [*self.running.values(), self._empty]
        before = [running.sample() for running in everyone]
        time.sleep(seconds)
        after = [running.sample() for running in everyone]
        rates = [(procfs.rates(b[0], a[0]) if b[0] else None, procfs.rates(b[1], a[1]))
                 for b, a in zip(before, after)]
        names = list(self.running)
        return Window(programs={name: rate[0] for name, rate in zip(names, rates)},
                      servers={name: rate[1] for name, rate in zip(names, rates)} | {"": rates[-1][1]},
                      load=procfs.load_average())


def measure(side_by_side, window_s, windows):
    """Rows of the idle figures."""
    progress(f"{', '.join(side_by_side.running)} side by side, each on its own desktop: "
             f"{SETTLED_S} s, then {windows} × {window_s} s idle")
    time.sleep(max(0.0, side_by_side.started + SETTLED_S - time.monotonic()))
    settled = side_by_side.memory()
    begin_ns = time.monotonic_ns()
    load_before = procfs.load_average()
    idles = []
    for number in range(windows):
        idles.append(side_by_side.window(window_s))
        progress(f"window {number + 1} of {windows}: " + ", ".join(
            f"{name} {idles[-1].programs[name].cpu_ms_per_minute:.1f}" for name in side_by_side.running)
            + f" ms/min; load {idles[-1].load:.2f}")
    end_ns = time.monotonic_ns()
    ended = side_by_side.memory()
    rows = rate_rows(idles, f"idle, {windows} windows of {window_s} s")
    rows += lag_rows(side_by_side, begin_ns, end_ns)
    rows += memory_rows(settled, f"after {SETTLED_S} s", primary=True)
    rows += memory_rows(ended, f"after {windows} windows", primary=False)
    loads = Spread(tuple(idle.load for idle in idles))
    rows.append(Row(f"machine load, 1-minute average: {load_before:.2f} before, "
                    f"{loads.format(2)} at the windows' ends", {}))
    return rows, idles


def _spread(idles, pick):
    return Spread(tuple(pick(idle) for idle in idles))


def rate_rows(idles, when):
    names = list(idles[0].programs)

    def per_program(pick):
        return {name: _spread(idles, lambda idle: pick(idle, name)) for name in names}

    program_cpu = per_program(lambda idle, name: idle.programs[name].cpu_ms_per_minute)
    server_cpu = per_program(lambda idle, name: idle.servers[name].cpu_ms_per_minute
                             - idle.servers[""].cpu_ms_per_minute)
    wakeups = per_program(lambda idle, name: idle.programs[name].wakeups_per_second)
    threads = {}
    for idle in idles:
        for thread, rate in idle.programs[ORBIPHON].wakeups_per_second_by_thread.items():
            threads[thread] = threads.get(thread, 0) + rate / len(idles)
    empty = _spread(idles, lambda idle: idle.servers[""].cpu_ms_per_minute)
    return [
        Row(f"CPU ms per minute, {when}: the program, all threads", program_cpu, "≤ 1.5× xclock",
            at_most_times_xclock(1.5)),
        Row("CPU ms per minute: the X server's time it causes", server_cpu, "≤ xclock",
            at_most_times_xclock(1.0)),
        Row("CPU ms per minute: program and X server together",
            per_program(lambda idle, name: idle.programs[name].cpu_ms_per_minute
                        + idle.servers[name].cpu_ms_per_minute - idle.servers[""].cpu_ms_per_minute)),
        Row(f"  taken off: an X server with no program, {empty.format(2)} ms per minute", {}),
        Row("wake-ups per s (voluntary context switches, all threads)", wakeups, "≤ xclock + 0.05",
            at_most_times_xclock(1.0, plus=0.05), decimals=2),
        Row("  by thread: " + ", ".join(f"{thread} {rate:.2f}" for thread, rate in sorted(threads.items())), {}),
        Row("preemptions per s (involuntary context switches)",
            per_program(lambda idle, name: idle.programs[name].preemptions_per_second), decimals=2),
        Row("X server wake-ups per s", per_program(lambda idle, name: idle.servers[name].wakeups_per_second),
            decimals=2),
        Row("threads", {name: float(idles[-1].programs[name].threads) for name in names}, decimals=0),
    ]


def lag_rows(side_by_side, begin_ns, end_ns):
    lags, skips = {}, {}
    for name, running in side_by_side.running.items():
        area = running.program.time_area
        if area:
            lags[name], skips[name] = clock_lags(running.drawing.damages(running.window, begin_ns, end_ns), area)
    seconds = len(lags[ORBIPHON])
    return [
        Row(f"clock lag median, ms ({seconds} s)", {name: _median(values) for name, values in lags.items()},
            "≤ 5", at_most(5)),
        Row("clock lag max, ms", {name: max(values, default=None) for name, values in lags.items()},
            "≤ 20", at_most(20)),
        Row("seconds without a new time text", {name: float(value) for name, value in skips.items()},
            "0", at_most(0), decimals=0),
    ]


def memory_rows(memory, when, primary):
    def of(field_name):
        return {name: getattr(figures, field_name) for name, figures in memory.items()}
    rows = [Row(f"anonymous memory {when}, MiB (the program's own: heap, stacks, relocated data)",
                of("anonymous"), "≤ 3.2", at_most(3.2), decimals=2)]
    if primary:
        rows += [
            Row(f"RSS {when}, MiB", of("rss")),
            Row(f"PSS {when}, MiB (moves with what else maps the libraries)", of("pss")),
            Row(f"private memory {when}, MiB (with the file pages no other process maps)", of("private")),
        ]
    return rows


def variant_rows(idles, variants):
    """Each variant against Orbiphon over the same windows: the mean difference
    and its 95 % interval, for the figures users feel."""
    figures = (
        ("CPU ms per minute, the program", lambda rates, server, empty: rates.cpu_ms_per_minute),
        ("CPU ms per minute, the X server's", lambda rates, server, empty:
            server.cpu_ms_per_minute - empty.cpu_ms_per_minute),
        ("wake-ups per s", lambda rates, server, empty: rates.wakeups_per_second),
    )
    rows = []
    for variant in variants:
        for figure, pick in figures:
            def of(name, idle, pick=pick):
                return pick(idle.programs[name], idle.servers[name], idle.servers[""])
            mine = [of(variant, idle) for idle in idles]
            theirs = [of(ORBIPHON, idle) for idle in idles]
            difference, half_width = paired_difference(mine, theirs)
            interval = (f"{difference - half_width:+.2f} to {difference + half_width:+.2f}"
                        if half_width is not None else "–")
            # As printed: a difference of less than the last digit shown is none.
            beyond = half_width is not None and (round(difference - half_width, 2) > 0
                                                 or round(difference + half_width, 2) < 0)
            rows.append((variant, figure, statistics.mean(mine), statistics.mean(theirs), difference,
                         interval, "yes" if beyond else "no"))
    return rows


def render_variants(rows):
    header = ("variant", "figure", "variant's mean", "Orbiphon's mean", "difference", "95 % interval",
              "beyond the spread")
    return markdown(header, [(variant, figure, f"{mine:.2f}", f"{theirs:.2f}", f"{difference:+.2f}", interval,
                              beyond)
                             for variant, figure, mine, theirs, difference, interval, beyond in rows],
                    numeric=(2, 3, 4))


def _median(values):
    return statistics.median(values) if values else None
