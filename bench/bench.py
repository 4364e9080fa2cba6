"""Measures what Orbiphon costs while it runs, beside xclock showing the same
text (`xclock -digital -update 1 -strftime %H:%M:%S`) and `xload -update 1`,
and prints the figures in tables: first those users feel, for each desktop
row (bare, GNOME-, Xfce-like, Plasma 6, sway without X, and with a desktop's
fonts: processor time of the program, of the display server it causes, on a
server of its own and on one shared server, wake-ups, memory, start-up), then
the bare row's in full, instructions per tick and the clicks.

Every figure is taken from outside the program: the kernel's accounting (/proc),
an X DAMAGE and input watcher (xwatch), the sound server's events, callgrind and
strace. Progress goes to standard error, the tables to standard output.
"""

import argparse
import contextlib
import os
import shlex
import shutil
import statistics
import time
import xml.etree.ElementTree as ElementTree
from concurrent.futures import ThreadPoolExecutor
from dataclasses import replace

import desktop_tables
import fonts
import idle
import longlist
import shared
import startup
import sway
import ticks
from desktops import DEFAULT_ROWS, parse_rows
from fonts import FONT_SETS
from progress import progress
from session import Session
from syscalls import count_calls
from table import ORBIPHON, ORBIPHON_ON_SWAY, XCLOCK, Row, at_most, on_sway, render
from watcher import Watcher

HERE = os.path.dirname(os.path.abspath(__file__))
XCLOCK_ARGV = ["xclock", "-digital", "-update", "1", "-strftime", "%H:%M:%S"]
XLOAD_ARGV = ["xload", "-update", "1"]
# Clicks further apart than the toolkit's double-click interval stay single clicks.
CLICK_SPACING_S = 0.7
CALLS_S = 10
MESSAGES_S = 10  # the Wayland messages of an idle panel under sway are counted this long
# Orbiphon and xclock without the damage watcher, by their watched names.
UNWATCHED = {ORBIPHON: "Orbiphon unwatched", XCLOCK: "xclock unwatched"}
SECTIONS = ("start", "idle", "shared", "clicks", "ticks", "lists")


def form_area(name):
    """A control's rectangle in the panel, from its window description."""
    form = ElementTree.parse(os.path.join(HERE, "..", "resources", "Unit1.ui"))
    rect = form.find(f".//widget[@name='{name}']/property[@name='geometry']/rect")
    return tuple(int(rect.find(side).text) for side in ("x", "y", "width", "height"))


def centre(area):
    x, y, width, height = area
    return x + width // 2, y + height // 2


def variant(text):
    """NAME=[VARIABLE=VALUE ...] [PROGRAM]: a build or an environment to run
    beside Orbiphon in the idle windows."""
    name, _, definition = text.partition("=")
    words = shlex.split(definition)
    program = words.pop() if words and "=" not in words[-1] else None
    if not name or any("=" not in word for word in words):
        raise argparse.ArgumentTypeError(f"not NAME=[VARIABLE=VALUE ...] [PROGRAM]: {text}")
    return name, dict(word.split("=", 1) for word in words), program


class Bench:
    def __init__(self, session, args):
        self.session = session
        self.args = args
        self.program = os.path.abspath(args.program)
        self.badge = centre(form_area("Image1"))
        self.buttons = Watcher(session, args.xwatch, [])
        self.sounds = session.server_log()
        self.fonts = {name: fonts.prepare(FONT_SETS[name], args.fonts) for name in {row.fonts for row in args.desktops}}
        self.measured = [desktop_tables.Measured(row, self.fonts[row.fonts].count, *desktop_tables.program_names(row))
                         for row in args.desktops]

    def click_badge(self, window):
        """Clicks the badge; returns the press and the release as the X server
        saw them, and when the sound server got the new stream (monotonic ns)."""
        since = time.monotonic_ns()
        self.session.xdotool("mousemove", "--window", window, *self.badge, "click", 1)
        press = self.buttons.wait_button("press", since)
        release = self.buttons.wait_button("release", since)
        stream = self.sounds.wait_new_stream(release.mono_ns)
        time.sleep(CLICK_SPACING_S)
        return press, release, stream

    def _orbiphon(self, name, env=None, program=None):
        return idle.Program(name, [os.path.abspath(program or self.program)], {"name": "Orbiphon"}, env=env or {},
                            time_area=form_area("Label1"))

    @staticmethod
    def _xclock(name, env=None):
        return idle.Program(name, XCLOCK_ARGV, {"klass": "xclock"}, env=env or {}, time_area=idle.WHOLE)

    def programs(self):
        """Orbiphon, xclock and xload on the bare desktop, and the variants."""
        return [self._orbiphon(ORBIPHON), self._xclock(XCLOCK), idle.Program("xload", XLOAD_ARGV, {"klass": "xload"}),
                *(self._orbiphon(name, env, program) for name, env, program in self.args.variant)]

    def unwatched(self):
        """Orbiphon and xclock once more, with no damage watcher on their
        windows, for what the watcher costs each."""
        return [replace(self._orbiphon(UNWATCHED[ORBIPHON]), watched=False),
                replace(self._xclock(UNWATCHED[XCLOCK]), watched=False)]

    def row_programs(self):
        """Orbiphon and xclock of each desktop row but the bare one, with the
        variables the row's desktop and fonts set."""
        found = []
        for measured in self.measured:
            row, env = measured.row, self.row_env(measured.row)
            if row.desktop.on_sway:
                found.append(idle.Program(ORBIPHON_ON_SWAY, [self.program], {}, env=env, on_sway=True))
                found += [idle.Program(on_sway(name), [os.path.abspath(program or self.program)], {},
                                       env={**env, **variant_env}, on_sway=True)
                          for name, variant_env, program in self.args.variant]
            elif not row.is_bare:
                found += [self._orbiphon(measured.orbiphon, env), self._xclock(measured.xclock, env)]
        return found

    def row_env(self, row):
        return {**dict(row.desktop.env), **self.fonts[row.fonts].env}

    def sway_env(self):
        return self.row_env(next(measured.row for measured in self.measured if measured.row.desktop.on_sway))

    def side_by_side(self, sections):
        """The idle rows, the variants' rows, the clicks' rows, what the
        programs held once settled, the windows, and the felt figures of the
        shared server (or none)."""
        programs = self.programs() + self.row_programs() + self.unwatched()
        # On the shared server: each X row's Orbiphon, and one xclock.
        shared_names = {XCLOCK, *(measured.orbiphon for measured in self.measured if not measured.row.desktop.on_sway)}
        on_x = [program for program in programs if program.name in shared_names]
        with contextlib.ExitStack() as stack, ThreadPoolExecutor(1) as pool:
            running = stack.enter_context(idle.SideBySide(self.session, programs, self.args.xwatch))
            felt = None
            if "shared" in sections:
                one = stack.enter_context(shared.OneServer(on_x, XLOAD_ARGV))
                felt = pool.submit(one.measure, self.args.shared_window, self.args.shared_rounds)
            rows, windows, settled = idle.measure(running, self.args.window, self.args.windows)
            variants = idle.variant_rows(windows, [*((name, ORBIPHON) for name, _, _ in self.args.variant),
                                                   *((on_sway(name), ORBIPHON_ON_SWAY) for name, _, _ in
                                                     self.args.variant if on_sway(name) in running.running),
                                                   *((unwatched, name) for name, unwatched in UNWATCHED.items())])
            clicks = self.clicks(running) if "clicks" in sections else []
            felt, empty = felt.result() if felt else (None, None)
        if empty:
            rows.append(Row("  on the shared server, taken off: its time with only the window manager and xload"
                            f" running, {empty.format(2)} ms per minute", {}))
        return rows, variants, clicks, desktop_tables.Figures(windows, settled, None, felt)

    def row_starts(self):
        """The starts of each X desktop row's Orbiphon and xclock."""
        programs = {}
        for measured in self.measured:
            if not measured.row.desktop.on_sway:
                env = self.row_env(measured.row)
                programs[measured.orbiphon] = ([self.program], env)
                programs[measured.xclock] = (XCLOCK_ARGV, env)
        return startup.start_times(self.session, self.args.xwatch, programs, self.args.starts)

    def clicks(self, running):
        panel = running.running[ORBIPHON]
        progress(f"{self.args.clicks} clicks on the badge")
        latencies = []
        for _ in range(self.args.clicks):
            _, release, stream = self.click_badge(panel.window)
            latencies.append((stream - release.mono_ns) / 1e6)
        rows = [
            Row(f"click to sound median, ms (clicks 2–{len(latencies)})", {ORBIPHON: statistics.median(latencies[1:])},
                "≤ 30", at_most(30)),
            Row("first click to sound, ms (loads the sound library, connects to the server)",
                {ORBIPHON: latencies[0]}),
        ]
        after_s = 20
        progress(f"{after_s} s idle with the sound player started")
        after = running.window(after_s)
        rows += [
            Row(f"CPU ms per minute, {after_s} s idle after the clicks: the program",
                {name: rates.cpu_ms_per_minute for name, rates in after.programs.items()}),
            Row("wake-ups per s after the clicks",
                {name: rates.wakeups_per_second for name, rates in after.programs.items()}, decimals=2),
            Row("  by thread: " + ", ".join(f"{thread} {rate:.2f}" for thread, rate in
                                            sorted(after.programs[ORBIPHON].wakeups_per_second_by_thread.items())),
                {}),
        ]
        progress(f"{CALLS_S} s of system calls")
        pids = {name: program.process.pid for name, program in running.running.items()}
        calls = count_calls(self.session, list(pids.values()), CALLS_S)
        most = ", ".join(f"{name} {rate:.1f}" for name, rate in calls[pids[ORBIPHON]].most_common(6))
        rows += [
            Row(f"system calls per s, all threads (strace -c, {CALLS_S} s)",
                {name: float(sum(calls[pid].values())) for name, pid in pids.items()}),
            Row(f"  most made: {most}", {}),
        ]
        return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the release build of orbiphon")
    parser.add_argument("--xwatch", required=True, help="the built X watcher")
    parser.add_argument("--window", type=int, default=30, help="seconds of each idle window (30)")
    parser.add_argument("--windows", type=int, default=10, help="idle windows (10)")
    parser.add_argument("--starts", type=int, default=5, help="starts of each program (5)")
    parser.add_argument("--clicks", type=int, default=8, help="clicks per measurement (8)")
    parser.add_argument("--ticks", type=int, default=30, help="ticks under callgrind, at least 10 (30)")
    parser.add_argument("--only", default=",".join(SECTIONS),
                        help="the parts to run, of " + ", ".join(SECTIONS) + " (all); shared runs the X rows' Orbiphons"
                             " and xclock in turn on one shared X server beside the idle windows, and brings them"
                             " along")
    parser.add_argument("--desktops", default=DEFAULT_ROWS,
                        help="the desktop rows, DESKTOP or DESKTOP+FONTS, comma-separated (" + DEFAULT_ROWS + "); the"
                             " bare row always runs, rows of a desktop this machine lacks are left out")
    parser.add_argument("--fonts", help="where a desktop's fonts are unpacked (fonts/ beside the program)")
    parser.add_argument("--shared-window", type=int, default=10, help="seconds of each turn on the shared server (10)")
    parser.add_argument("--shared-rounds", type=int, default=3, help="rounds of turns on the shared server (3)")
    parser.add_argument("--variant", type=variant, action="append", default=[],
                        metavar="NAME=[VARIABLE=VALUE ...] [PROGRAM]",
                        help="also run this build (Orbiphon's by default) with these variables in the idle windows,"
                             " and compare it with Orbiphon window by window; may be given more than once")
    parser.add_argument("--keep", help="a folder to keep the callgrind dumps and the strace log in")
    args = parser.parse_args()
    sections = args.only.split(",")
    if (args.ticks < 10 or args.clicks < 2 or args.windows < 1 or args.shared_rounds < 1
            or not set(sections) <= set(SECTIONS)):
        parser.error("at least 10 ticks, 2 clicks, 1 window and 1 round, and parts among " + ", ".join(SECTIONS))
    if "shared" in sections and "idle" not in sections:
        sections.append("idle")
    if "clicks" in sections and "idle" not in sections:
        parser.error("the clicks follow the idle windows")
    try:
        args.desktops = parse_rows(args.desktops)
    except ValueError as error:
        parser.error(str(error))
    args.xwatch = os.path.abspath(args.xwatch)
    args.fonts = os.path.abspath(args.fonts or os.path.join(os.path.dirname(args.program), "fonts"))
    programs = [ORBIPHON, XCLOCK, "xload", *(name for name, _, _ in args.variant)]
    any_sway = any(row.desktop.on_sway for row in args.desktops)
    idle_programs = programs + ([ORBIPHON_ON_SWAY, *(on_sway(name) for name, _, _ in args.variant)]
                                if any_sway and "idle" in sections else [])

    tables = []
    with Session(sound=True) as session:
        bench = Bench(session, args)
        progress(f"load average before: {open('/proc/loadavg').read().strip()}")
        starts = None
        if "start" in sections:
            tables.append(render(startup.measure(session, args.xwatch, {
                ORBIPHON: [bench.program], XCLOCK: XCLOCK_ARGV, "xload": XLOAD_ARGV}, args.starts),
                programs[:3]))
            starts = bench.row_starts()
        if "idle" in sections:
            rows, variants, clicks, figures = bench.side_by_side(sections)
            figures.starts = starts
            summary, *per_row = desktop_tables.render_rows(bench.measured, figures)
            tables[:0] = [summary, render(rows, idle_programs), idle.render_variants(variants)]
            tables += per_row
            if clicks:
                tables.append(render(clicks, idle_programs))
            if any_sway:
                tables.append(sway.render_messages(*sway.messages(bench.program, bench.sway_env(), MESSAGES_S)))
        if "ticks" in sections:
            tables.append(render(ticks.measure(session, bench.programs()[:1] + bench.programs()[3:],
                                               {XCLOCK: XCLOCK_ARGV, "xload": XLOAD_ARGV}, args.ticks), programs))
        if "lists" in sections:
            tables.append(render(longlist.measure(bench), programs[:1]))
        if args.keep:
            shutil.copytree(session.folder("callgrind"), args.keep, dirs_exist_ok=True)
            if os.path.exists(os.path.join(session.root, "strace.log")):
                shutil.copy(os.path.join(session.root, "strace.log"), args.keep)
            progress(f"callgrind dumps and strace log kept in {args.keep}")
    print("\n\n".join(tables))


if __name__ == "__main__":
    main()
