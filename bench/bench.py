"""Measures what Orbiphon costs while it runs, beside `xclock -digital -update 1`
on the same private desktop, and prints one table of the figures.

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
from callgrind import Callgrind
from progress import progress
from session import Session, stop
from syscalls import count_calls
from table import Row, at_most, at_most_xclock, render
from watcher import Watcher, clock_lags, launch

HERE = os.path.dirname(os.path.abspath(__file__))
XCLOCK = ["xclock", "-digital", "-update", "1"]
BESIDE = ["-geometry", "+400+0"]  # clear of the panel, so neither draws the other
SETTLED_S = 10  # memory is read this long after the start
WHOLE = (0, 0, 1 << 15, 1 << 15)  # xclock's time text fills its window
# Clicks further apart than the toolkit's double-click interval stay single clicks.
CLICK_SPACING_S = 0.7
CALLS_S = 10
# Under callgrind, every digit has been drawn once by then: the glyph cache is full.
GLYPHS_CACHED_S = 12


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
        starts = {"orbiphon": [], "xclock": []}
        for _ in range(self.args.starts):
            starts["orbiphon"].append(launch(self.session, self.args.xwatch, [self.program]))
            starts["xclock"].append(launch(self.session, self.args.xwatch, XCLOCK))

        def median(program, field):
            return statistics.median(getattr(start, field) for start in starts[program])
        return [
            Row(f"start to mapped window, ms (median of {self.args.starts})",
                median("orbiphon", "mapped_ms"), median("xclock", "mapped_ms")),
            Row(f"start to first painted frame, ms (median of {self.args.starts})",
                median("orbiphon", "painted_ms"), median("xclock", "painted_ms"),
                "≤ xclock", at_most_xclock),
        ]

    # -- side by side -------------------------------------------------------------

    def side_by_side(self):
        """Rows of the idle figures, and rows of the clicks and after them."""
        window_s = self.args.window
        progress(f"Orbiphon and xclock side by side: {SETTLED_S} s, then {window_s} s idle")
        started = time.monotonic()
        panel = self.session.spawn([self.program])
        clock = self.session.spawn(XCLOCK + BESIDE)
        panel_window = self.session.wait_window(name="Orbiphon")
        clock_window = self.session.wait_window(klass="xclock")
        drawing = Watcher(self.session, self.args.xwatch, [panel_window, clock_window])

        time.sleep(max(0.0, started + SETTLED_S - time.monotonic()))
        (panel_rss, panel_pss), (clock_rss, clock_pss) = map(procfs.memory_mb, (panel.pid, clock.pid))
        idle_rows = [
            Row(f"RSS after {SETTLED_S} s, MB", panel_rss, clock_rss),
            Row(f"PSS after {SETTLED_S} s, MB", panel_pss, clock_pss, "≤ 20", at_most(20)),
        ]

        (o, x), (begin_ns, end_ns) = self.idle(panel, clock, window_s)
        idle_rows += rate_rows(f"idle {window_s} s", o, x)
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
            Row("first click to sound, ms (connects to the sound server)", latencies[0]),
        ]

        after_s = max(10, window_s // 2)
        progress(f"{after_s} s idle with the sound player started")
        (o, x), _ = self.idle(panel, clock, after_s)
        click_rows += rate_rows(f"after the clicks, {after_s} s", o, x)

        progress(f"{CALLS_S} s of system calls")
        calls = count_calls(self.session, (panel.pid, clock.pid), CALLS_S)
        most = ", ".join(f"{name} {rate:.1f}" for name, rate in calls[panel.pid].most_common(6))
        click_rows += [
            Row(f"system calls per s, all threads (strace -c, {CALLS_S} s)", sum(calls[panel.pid].values()),
                sum(calls[clock.pid].values())),
            Row(f"  most made: {most}", None),
        ]
        stop(panel)
        stop(clock)
        return idle_rows, click_rows

    def idle(self, panel, clock, seconds):
        """Both programs' rates over `seconds`, and that window in monotonic ns."""
        begin_ns = time.monotonic_ns()
        before = [procfs.sample(process.pid) for process in (panel, clock)]
        time.sleep(seconds)
        after = [procfs.sample(process.pid) for process in (panel, clock)]
        return [procfs.rates(*pair) for pair in zip(before, after)], (begin_ns, time.monotonic_ns())

    # -- instructions ---------------------------------------------------------------

    def ticks(self):
        """Instructions of every thread between a zeroing of the counters, well
        after the start, and a dump some ticks later, divided by the ticks
        counted (calls of the tick handler); xclock ticks once a second."""
        ticks = self.args.ticks
        progress(f"callgrind: {ticks} ticks of Orbiphon and xclock")
        panel = Callgrind(self.session, [self.program], "ticks-orbiphon")
        clock = Callgrind(self.session, XCLOCK + BESIDE, "ticks-xclock")
        self.session.wait_window(name="Orbiphon")
        self.session.wait_window(klass="xclock")
        time.sleep(GLYPHS_CACHED_S)
        panel.zero()
        clock.zero()
        begin = time.monotonic()
        time.sleep(ticks + 0.5)
        panel_profile = panel.dump()
        clock_profile = clock.dump()
        clock_ticks = round(time.monotonic() - begin)
        stop(panel.process)
        stop(clock.process)

        counted = panel_profile.calls("TForm1::Timer1Timer")
        meter = panel_profile.calls("TGauge::paintEvent")

        def per_tick(instructions):
            return instructions / counted
        handler = panel_profile.inclusive("TForm1::Timer1Timer")
        repaint = panel_profile.inclusive("QWidgetRepaintManager::paintAndFlush")
        return [
            Row(f"instructions per tick, all threads, meter paints left out ({counted} ticks)",
                per_tick(panel_profile.total - panel_profile.inclusive("TGauge::paintEvent")),
                clock_profile.total / clock_ticks, "≤ 60,000", at_most(60_000), decimals=0),
            Row(f"  with the meter paints (meter repainted {meter}×)", per_tick(panel_profile.total),
                decimals=0),
            Row("  of which the tick handler (Timer1Timer)", per_tick(handler), decimals=0),
            Row("  of which repaint and flush (QWidgetRepaintManager::paintAndFlush)", per_tick(repaint),
                decimals=0),
            Row("  of which the time text's paint (TLabel::paintEvent)",
                per_tick(panel_profile.inclusive("TLabel::paintEvent")), decimals=0),
            Row("  of which the rest: event loop and other threads",
                per_tick(panel_profile.total - handler - repaint), decimals=0),
        ]


def rate_rows(when, o, x):
    """Processor time and wake-ups of Orbiphon (o) and xclock (x) over one window."""
    threads = ", ".join(f"{name} {rate:.2f}" for name, rate in sorted(o.switches_per_second_by_thread.items()))
    return [
        Row(f"CPU ms per 60 s, {when} (utime+stime)", o.cpu_ms_per_minute, x.cpu_ms_per_minute,
            f"in {1000 // procfs.CLOCK_TICKS} ms steps"),
        Row(f"CPU ms per 60 s, {when} (scheduler ns)", o.exact_cpu_ms_per_minute,
            x.exact_cpu_ms_per_minute, "≤ xclock", at_most_xclock),
        Row(f"context switches per s, {when}, all threads", o.switches_per_second,
            x.switches_per_second, "≤ 1.1", at_most(1.1), decimals=2),
        Row(f"  by thread: {threads}", None),
        Row(f"threads, {when}", float(o.threads), float(x.threads), decimals=0),
    ]


def _median(values):
    return statistics.median(values) if values else None


def _max(values):
    return max(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the release build of orbiphon")
    parser.add_argument("--xwatch", required=True, help="the built X watcher")
    parser.add_argument("--window", type=int, default=60, help="seconds of the idle window (60)")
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
