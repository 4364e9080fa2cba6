"""Orbiphon, xclock showing the same text and xload running idle side by side,
each on a desktop of its own, so that each X server's time is the time its one
program causes; a desktop with no program gives the server's own time, which
is taken off. Orbiphon may also run under sway without an X server, where
sway's time is taken off in the same way. All are sampled at the same moments,
window after window."""

import contextlib
import statistics
import time
from dataclasses import dataclass, field

import procfs
import targets
from progress import progress
from session import Session, stop
from stats import paired_difference
from sway import Sway
from table import ORBIPHON, ORBIPHON_ON_SWAY, Row, Spread, at_most, markdown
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
    on_sway: bool = False  # on Qt's Wayland platform under sway instead of on an X desktop
    watched: bool = True  # its drawing seen by the damage watcher, for the clock lag


X_SERVER, SWAY = "an X server", "a sway"  # the display servers, as the notes name them


@dataclass
class Running:
    """A program on its own desktop, with that desktop's display server."""
    program: Program
    display: str  # X_SERVER or SWAY: which server with no program is taken off
    server: int  # the display server's process
    process: object = None
    window: int = None
    drawing: Watcher = None  # an X desktop's damage, for the clock lag

    def sample(self):
        return (procfs.sample(self.process.pid) if self.process else None), procfs.sample(self.server)


@dataclass
class Window:
    """One idle window: per program the rates of the program and of its
    server, and the server's time it causes; per display server the rates of
    the one with no program."""
    programs: dict
    servers: dict
    caused_ms_per_minute: dict
    empties: dict
    load: float


class SideBySide(contextlib.ExitStack):
    """The programs running, the first on `main`, each other on a desktop of
    its own; with a last desktop of each kind that runs no program."""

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
                running = self.running[program.name] = self._start(program)
                self.callback(stop, running.process)
            self._empties = {X_SERVER: self._start(Program("", [], {}))}
            if any(program.on_sway for program in self.programs):
                self._empties[SWAY] = self._start(Program("", [], {}, on_sway=True))
        except BaseException:
            self.close()
            raise
        return self

    def _start(self, program):
        if program.on_sway:
            desktop = self.enter_context(Sway())
            panel = desktop.start_panel(program.argv[0], **program.env) if program.argv else None
            return Running(program, SWAY, desktop.compositor_pid(), panel and panel.process, panel and panel.window)
        session = self._main if not self.running else self.enter_context(Session())
        process = session.spawn(program.argv, env=program.env) if program.argv else None
        window = session.wait_window(**program.window) if program.argv else None
        watched = [window] if window and program.watched else []
        return Running(program, X_SERVER, session.x_server_pid(), process, window,
                       Watcher(session, self._xwatch, watched))

    def memory(self):
        return {name: procfs.memory_mib(running.process.pid) for name, running in self.running.items()}

    def plugins(self):
        return {name: procfs.loaded_plugins(running.process.pid) for name, running in self.running.items()}

    def window(self, seconds):
        everyone = [*self.running.values(), *self._empties.values()]
        before = [running.sample() for running in everyone]
        time.sleep(seconds)
        after = [running.sample() for running in everyone]
        rates = [(procfs.rates(b[0], a[0]) if b[0] else None, procfs.rates(b[1], a[1]))
                 for b, a in zip(before, after)]
        programs = dict(zip(self.running, rates))
        empties = {display: rate[1] for display, rate in zip(self._empties, rates[len(programs):])}
        return Window(programs={name: rate[0] for name, rate in programs.items()},
                      servers={name: rate[1] for name, rate in programs.items()},
                      caused_ms_per_minute={name: rate[1].cpu_ms_per_minute
                                            - empties[self.running[name].display].cpu_ms_per_minute
                                            for name, rate in programs.items()},
                      empties=empties,
                      load=procfs.load_average())


@dataclass
class Settled:
    """What the programs hold once started: memory, and the plugins loaded."""
    memory: dict
    plugins: dict


def measure(side_by_side, window_s, windows):
    """Rows of the idle figures, the windows, and what the programs held
    once settled."""
    progress(f"{', '.join(side_by_side.running)} side by side, each on its own desktop: "
             f"{SETTLED_S} s, then {windows} × {window_s} s idle")
    time.sleep(max(0.0, side_by_side.started + SETTLED_S - time.monotonic()))
    settled = Settled(side_by_side.memory(), side_by_side.plugins())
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
    rows += memory_rows(settled.memory, f"after {SETTLED_S} s", primary=True)
    rows += memory_rows(ended, f"after {windows} windows", primary=False)
    loads = Spread(tuple(idle.load for idle in idles))
    rows.append(Row(f"machine load, 1-minute average: {load_before:.2f} before, "
                    f"{loads.format(2)} at the windows' ends", {}))
    return rows, idles, settled


def _spread(idles, pick):
    return Spread(tuple(pick(idle) for idle in idles))


def rate_rows(idles, when):
    names = list(idles[0].programs)
    server, servers = ("X server (sway)", "X server's (sway's)") if ORBIPHON_ON_SWAY in names else \
        ("X server", "X server's")

    def per_program(pick):
        return {name: _spread(idles, lambda idle: pick(idle, name)) for name in names}

    program_cpu = per_program(lambda idle, name: idle.programs[name].cpu_ms_per_minute)
    server_cpu = per_program(lambda idle, name: idle.caused_ms_per_minute[name])
    wakeups = per_program(lambda idle, name: idle.programs[name].wakeups_per_second)
    empties = "; ".join(f"{display} with no program, "
                        f"{_spread(idles, lambda idle: idle.empties[display].cpu_ms_per_minute).format(2)}"
                        for display in idles[0].empties)
    return [
        Row(f"CPU ms per minute, {when}: the program, all threads", program_cpu, *targets.PROGRAM_CPU),
        Row(f"CPU ms per minute: the {servers} time it causes", server_cpu, *targets.SERVER_CPU),
        Row(f"CPU ms per minute: program and {server} together",
            per_program(lambda idle, name: idle.programs[name].cpu_ms_per_minute + idle.caused_ms_per_minute[name]),
            *targets.TOGETHER_CPU),
        Row(f"  taken off: {empties} ms per minute", {}),
        Row("wake-ups per s (voluntary context switches, all threads)", wakeups, *targets.X_WAKEUPS, decimals=2),
        *(_by_thread(idles, name) for name in (ORBIPHON, ORBIPHON_ON_SWAY) if name in names),
        Row("preemptions per s (involuntary context switches)",
            per_program(lambda idle, name: idle.programs[name].preemptions_per_second), decimals=2),
        Row(f"{server} wake-ups per s", per_program(lambda idle, name: idle.servers[name].wakeups_per_second),
            decimals=2),
        Row("threads", {name: float(idles[-1].programs[name].threads) for name in names}, decimals=0),
    ]


def _by_thread(idles, name):
    """A note of the wake-ups per s of each of a program's threads."""
    threads = {}
    for idle in idles:
        for thread, rate in idle.programs[name].wakeups_per_second_by_thread.items():
            threads[thread] = threads.get(thread, 0) + rate / len(idles)
    of = "" if name == ORBIPHON else f" of {name}"
    return Row(f"  by thread{of}: " + ", ".join(f"{thread} {rate:.2f}" for thread, rate in sorted(threads.items())),
               {})


def lag_rows(side_by_side, begin_ns, end_ns):
    lags, skips = {}, {}
    for name, running in side_by_side.running.items():
        area = running.program.time_area
        if area and running.program.watched:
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
                of("anonymous"), *targets.ANONYMOUS_MIB, decimals=2)]
    if primary:
        rows += [
            Row(f"RSS {when}, MiB", of("rss")),
            Row(f"PSS {when}, MiB (moves with what else maps the libraries)", of("pss")),
            Row(f"private memory {when}, MiB (with the file pages no other process maps)", of("private")),
        ]
    return rows


def variant_rows(idles, variants):
    """Each variant, a (name, its base's name), against its base over the same
    windows: the mean difference and its 95 % interval, for the figures users
    feel."""
    figures = (
        ("CPU ms per minute, the program", lambda idle, name: idle.programs[name].cpu_ms_per_minute),
        ("CPU ms per minute, the display server's", lambda idle, name: idle.caused_ms_per_minute[name]),
        ("wake-ups per s", lambda idle, name: idle.programs[name].wakeups_per_second),
    )
    rows = []
    for variant, base in variants:
        for figure, of in figures:
            mine = [of(idle, variant) for idle in idles]
            theirs = [of(idle, base) for idle in idles]
            difference, half_width = paired_difference(mine, theirs)
            interval = (f"{difference - half_width:+.2f} to {difference + half_width:+.2f}"
                        if half_width is not None else "–")
            # As printed: a difference of less than the last digit shown is none.
            beyond = half_width is not None and (round(difference - half_width, 2) > 0
                                                 or round(difference + half_width, 2) < 0)
            rows.append((variant, base, figure, statistics.mean(mine), statistics.mean(theirs), difference,
                         interval, "yes" if beyond else "no"))
    return rows


def render_variants(rows):
    header = ("variant", "base", "figure", "variant's mean", "base's mean", "difference", "95 % interval",
              "beyond the spread")
    return markdown(header, [(variant, base, figure, f"{mine:.2f}", f"{theirs:.2f}", f"{difference:+.2f}",
                              interval, beyond)
                             for variant, base, figure, mine, theirs, difference, interval, beyond in rows],
                    numeric=(3, 4, 5))


def _median(values):
    return statistics.median(values) if values else None
