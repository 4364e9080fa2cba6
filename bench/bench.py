"""Measures what Orbiphon costs while it runs, beside xclock showing the same
text (`xclock -digital -update 1 -strftime %H:%M:%S`) and `xload -update 1` on
the same private desktop, and prints one table of the figures.

Every figure is taken from outside the program: the kernel's accounting (/proc),
an X DAMAGE and input watcher (xwatch), the sound server's events, callgrind and
strace. Progress goes to standard error, the table to standard output.
"""

import argparse
import os
import shutil
import statistics
import time
import xml.etree.ElementTree as ElementTree

import longlist
import procfs
from callgrind import Callgrind, Profile
from progress import progress
from session import Session, stop
from syscalls import count_calls
from table import Row, at_most, at_most_xclock, render
from watcher import Watcher, clock_lags, launch

HERE = os.path.dirname(os.path.abspath(__file__))
XCLOCK = ["xclock", "-digital", "-update", "1", "-strftime", "%H:%M:%S"]
XLOAD = ["xload", "-update", "1"]
# Clear of the panel and of each other, so none draws another.
BESIDE = ["-geometry", "+400+0"]
BELOW = ["-geometry", "+400+200"]
SETTLED_S = 10  # memory is read this long after the start
WHOLE = (0, 0, 1 << 15, 1 << 15)  # xclock's time text fills its window
# Clicks further apart than the toolkit's double-click interval stay single clicks.
CLICK_SPACING_S = 0.7
CALLS_S = 10
# Under callgrind, every digit has been drawn once by then: the glyph cache is full.
GLYPHS_CACHED_S = 12
# Start-up before the sound library was loaded late and the images by their
# format (the same machine, the median of 5 starts); the targets are below them.
START_MS_BEFORE = 31.0
START_INSTRUCTIONS_BEFORE = 70.9


def form_area(name):
    """A control's rectangle in the panel, from its window description."""
    form = ElementTree.parse(os.path.join(HERE, "..", "resources", "Unit1.ui"))
    rect = form.find(f".//widget[@name='{name}']/property[@name='geometry']/rect")
    return tuple(int(rect.find(side).text) for side in ("x", "y", "width", "height"))


def centre(area):
    x, y, width, height = area
    return x + width // 2, y + height // 2


class Bench:
    def __init__(self, session, args):
        self.session = session
        self.args = args
        self.program = os.path.abspath(args.program)
        self.label = form_area("Label1")
        self.badge = centre(form_area("Image1"))
        self.buttons = Watcher(session, args.xwatch, [])
        self.sounds = session.server_log()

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

    # -- start-up ---------------------------------------------------------------

    def start_up(self):
        progress(f"start-up, {self.args.starts} times each")
        programs = {"orbiphon": [self.program], "xclock": XCLOCK, "xload": XLOAD}
        starts = {name: [] for name in programs}
        for _ in range(self.args.starts):
            for name, argv in programs.items():
                starts[name].append(launch(self.session, self.args.xwatch, argv))

        def median(field):
            return [statistics.median(getattr(start, field) for start in starts[name]) for name in programs]
        mapped, painted = median("mapped_ms"), median("painted_ms")
        progress("callgrind: start to first painted frame")
        instructions = [self.start_instructions(name, argv) for name, argv in programs.items()]
        return [
            Row(f"start to mapped window, ms (median of {self.args.starts})", mapped[0], mapped[1],
                xload=mapped[2]),
            Row(f"start to first painted frame, ms (median of {self.args.starts})", painted[0], painted[1],
                f"≤ {START_MS_BEFORE - 2:g}", at_most(START_MS_BEFORE - 2), xload=painted[2]),
            Row("start to first painted frame, million instructions (callgrind)", *instructions[:2],
                f"≤ {START_INSTRUCTIONS_BEFORE - 3:g}", at_most(START_INSTRUCTIONS_BEFORE - 3),
                xload=instructions[2]),
        ]

    def start_instructions(self, name, argv):
        """Instructions of every thread from the start to the first frame (the
        program is stopped then; callgrind writes its counts as it ends)."""
        out = os.path.join(self.session.folder("callgrind"), f"start-{name}")
        launch(self.session, self.args.xwatch,
               ["valgrind", "--tool=callgrind", "--quiet", f"--callgrind-out-file={out}", *argv])
        return Profile(out).total / 1e6

    # -- side by side -------------------------------------------------------------

    def side_by_side(self):
        """Rows of the idle figures, and rows of the clicks and after them."""
        window_s, windows = self.args.window, self.args.windows
        progress(f"Orbiphon, xclock and xload side by side: {SETTLED_S} s, then {windows} × {window_s} s idle")
        started = time.monotonic()
        panel = self.session.spawn([self.program])
        clock = self.session.spawn(XCLOCK + BESIDE)
        load = self.session.spawn(XLOAD + BELOW)
        programs = (panel, clock, load)
        panel_window = self.session.wait_window(name="Orbiphon")
        clock_window = self.session.wait_window(klass="xclock")
        self.session.wait_window(klass="xload")
        drawing = Watcher(self.session, self.args.xwatch, [panel_window, clock_window])

        time.sleep(max(0.0, started + SETTLED_S - time.monotonic()))
        o, x, l = (procfs.memory_mb(process.pid) for process in programs)
        idle_rows = [
            Row(f"RSS after {SETTLED_S} s, MB", o.rss, x.rss, xload=l.rss),
            Row(f"PSS after {SETTLED_S} s, MB (moves with what else maps the libraries)", o.pss, x.pss,
                "≤ 20", at_most(20), xload=l.pss),
            Row(f"anonymous memory after {SETTLED_S} s, MB (the program's own)", o.anonymous, x.anonymous,
                "≤ 3.0", at_most(3.0), xload=l.anonymous),
            Row(f"private memory after {SETTLED_S} s, MB (with the file pages no other process maps)",
                o.private, x.private,
                xload=l.private),
        ]

        begin_ns = time.monotonic_ns()
        idles = [self.idle(programs, window_s) for _ in range(windows)]
        end_ns = time.monotonic_ns()
        idle_rows += rate_rows(f"idle {window_s} s, mean of {windows}", idles)
        panel_lags, panel_skips = clock_lags(drawing.damages(panel_window, begin_ns, end_ns), self.label)
        clock_lags_, clock_skips = clock_lags(drawing.damages(clock_window, begin_ns, end_ns), WHOLE)
        idle_rows += [
            Row(f"clock lag median, ms ({len(panel_lags)} s)", _median(panel_lags), _median(clock_lags_),
                "≤ 5", at_most(5)),
            Row("clock lag max, ms", _max(panel_lags), _max(clock_lags_), "≤ 20", at_most(20)),
            Row("seconds without a new time text", float(panel_skips), float(clock_skips),
                "0", at_most(0), decimals=0),
        ]

        progress(f"{self.args.clicks} clicks on the badge")
        latencies = []
        for _ in range(self.args.clicks):
            _, release, stream = self.click_badge(panel_window)
            latencies.append((stream - release.mono_ns) / 1e6)
        click_rows = [
            Row(f"click to sound median, ms (clicks 2–{len(latencies)})", _median(latencies[1:]),
                target="≤ 30", meets=at_most(30)),
            Row("first click to sound, ms (loads the sound library, connects to the server)", latencies[0]),
        ]

        after_s = max(10, window_s // 2)
        progress(f"{after_s} s idle with the sound player started")
        click_rows += rate_rows(f"after the clicks, {after_s} s", [self.idle(programs, after_s)])

        progress(f"{CALLS_S} s of system calls")
        calls = count_calls(self.session, [process.pid for process in programs], CALLS_S)
        most = ", ".join(f"{name} {rate:.1f}" for name, rate in calls[panel.pid].most_common(6))
        click_rows += [
            Row(f"system calls per s, all threads (strace -c, {CALLS_S} s)",
                *(sum(calls[process.pid].values()) for process in programs[:2]),
                xload=sum(calls[load.pid].values())),
            Row(f"  most made: {most}", None),
        ]
        for process in programs:
            stop(process)
        return idle_rows, click_rows

    def idle(self, programs, seconds):
        """The programs' rates over `seconds`."""
        before = [procfs.sample(process.pid) for process in programs]
        time.sleep(seconds)
        after = [procfs.sample(process.pid) for process in programs]
        return [procfs.rates(*pair) for pair in zip(before, after)]

    # -- instructions ---------------------------------------------------------------

    def ticks(self):
        """Instructions of every thread between a zeroing of the counters, well
        after the start, and a dump some ticks later, divided by the ticks
        counted (calls of the tick handler); xclock and xload tick once a second."""
        ticks = self.args.ticks
        progress(f"callgrind: {ticks} ticks of Orbiphon, xclock and xload")
        panel = Callgrind(self.session, [self.program], "ticks-orbiphon")
        clock = Callgrind(self.session, XCLOCK + BESIDE, "ticks-xclock")
        load = Callgrind(self.session, XLOAD + BELOW, "ticks-xload")
        self.session.wait_window(name="Orbiphon")
        self.session.wait_window(klass="xclock")
        self.session.wait_window(klass="xload")
        time.sleep(GLYPHS_CACHED_S)
        for program in (panel, clock, load):
            program.zero()
        begin = time.monotonic()
        time.sleep(ticks + 0.5)
        panel_profile, clock_profile, load_profile = (program.dump() for program in (panel, clock, load))
        peer_ticks = round(time.monotonic() - begin)
        for program in (panel, clock, load):
            stop(program.process)

        counted = panel_profile.calls("TForm1::Timer1Timer")
        meter = panel_profile.calls("TGauge::paintEvent")
        meter_paint = panel_profile.inclusive("TGauge::paintEvent")
        # A change of the meter: what it paints, and in the handler the
        # percentage's mask, made the first time a percentage is shown.
        meter_changes = meter_paint + panel_profile.inclusive("TGauge::SetProgress")

        def per_tick(instructions):
            return instructions / counted
        handler = panel_profile.inclusive("TForm1::Timer1Timer")
        repaint = panel_profile.inclusive("QWidgetRepaintManager::paintAndFlush")
        return [
            Row(f"instructions per tick, all threads, meter changes left out ({counted} ticks)",
                per_tick(panel_profile.total - meter_changes), clock_profile.total / peer_ticks,
                "≤ xclock", at_most_xclock, decimals=0, xload=load_profile.total / peer_ticks),
            Row(f"  with the meter changes (meter repainted {meter}×)", per_tick(panel_profile.total),
                decimals=0),
            Row("  a meter change: its paint and its part of the handler (first showings make a mask)",
                meter_changes / meter if meter else None, target="≤ 25,000", meets=at_most(25_000),
                decimals=0),
            Row("  a meter change to a percentage shown before (no mask made)",
                (meter_changes - panel_profile.inclusive("TXorText::Mask")) / meter if meter else None,
                decimals=0),
            Row("    of which its paint (TGauge::paintEvent)", meter_paint / meter if meter else None,
                decimals=0),
            Row("  of which the tick handler (Timer1Timer)", per_tick(handler), decimals=0),
            Row("  of which repaint and flush (QWidgetRepaintManager::paintAndFlush)", per_tick(repaint),
                decimals=0),
            Row("  of which the time text's paint (TLabel::paintEvent)",
                per_tick(panel_profile.inclusive("TLabel::paintEvent")), decimals=0),
            Row("  of which the rest: event loop and other threads",
                per_tick(panel_profile.total - handler - repaint), decimals=0),
        ]


def rate_rows(when, windows):
    """Processor time and wake-ups of Orbiphon, xclock and xload, as the mean
    over windows of the same length, each a list of their rates."""
    o, x, l = zip(*windows)
    threads = {}
    for rates in o:
        for name, rate in rates.switches_per_second_by_thread.items():
            threads[name] = threads.get(name, 0) + rate / len(o)
    by_thread = ", ".join(f"{name} {rate:.2f}" for name, rate in sorted(threads.items()))

    def mean(rates, name):
        return statistics.mean(getattr(rate, name) for rate in rates)

    def row(figure, name, *args, **kwargs):
        return Row(figure, mean(o, name), mean(x, name), *args, xload=mean(l, name), **kwargs)
    rows = [
        row(f"CPU ms per 60 s, {when} (utime+stime)", "cpu_ms_per_minute",
            f"in {1000 // procfs.CLOCK_TICKS} ms steps"),
        row(f"CPU ms per 60 s, {when} (scheduler ns)", "exact_cpu_ms_per_minute", "≤ xclock",
            at_most_xclock),
    ]
    if len(windows) > 1:
        ratios = ", ".join(f"{panel.exact_cpu_ms_per_minute / clock.exact_cpu_ms_per_minute:.2f}"
                           for panel, clock in zip(o, x))
        rows.append(Row(f"  ratio to xclock in each window: {ratios}", None))
    return rows + [
        row(f"context switches per s, {when}, all threads", "switches_per_second", "≤ 1.1", at_most(1.1),
            decimals=2),
        Row(f"  by thread: {by_thread}", None),
        row(f"threads, {when}", "threads", decimals=0),
    ]


def _median(values):
    return statistics.median(values) if values else None


def _max(values):
    return max(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the release build of orbiphon")
    parser.add_argument("--xwatch", required=True, help="the built X watcher")
    parser.add_argument("--window", type=int, default=60, help="seconds of each idle window (60)")
    parser.add_argument("--windows", type=int, default=3, help="idle windows, their mean counts (3)")
    parser.add_argument("--starts", type=int, default=5, help="starts of each program (5)")
    parser.add_argument("--clicks", type=int, default=8, help="clicks per measurement (8)")
    parser.add_argument("--ticks", type=int, default=30, help="ticks under callgrind, at least 20 (30)")
    parser.add_argument("--keep", help="a folder to keep the callgrind dumps and the strace log in")
    args = parser.parse_args()
    if args.ticks < 20 or args.clicks < 2:
        parser.error("at least 20 ticks and 2 clicks")
    args.xwatch = os.path.abspath(args.xwatch)

    with Session() as session:
        bench = Bench(session, args)
        start_rows = bench.start_up()
        idle_rows, click_rows = bench.side_by_side()
        tick_rows = bench.ticks()
        list_rows = longlist.measure(bench)
        if args.keep:
            shutil.copytree(session.folder("callgrind"), args.keep, dirs_exist_ok=True)
            shutil.copy(os.path.join(session.root, "strace.log"), args.keep)
            progress(f"callgrind dumps and strace log kept in {args.keep}")
    print(render(idle_rows + start_rows + tick_rows + click_rows + list_rows))


if __name__ == "__main__":
    main()
