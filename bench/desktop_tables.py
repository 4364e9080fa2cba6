"""The figures of each desktop row beside xclock's on the same desktop and
fonts, in the same windows: a summary with a line per row, then a table per
row with each target. On sway, where xclock cannot run, the bare row's xclock
stands beside."""

from dataclasses import dataclass
from typing import Optional

import targets
from fonts import MACHINE
from table import ORBIPHON, ORBIPHON_ON_SWAY, XCLOCK, Row, Spread, markdown, mean, render


@dataclass(frozen=True)
class Measured:
    """A desktop row's programs, as the idle windows name them."""
    row: object  # desktops.DesktopRow
    fonts: int  # fonts visible
    orbiphon: str
    xclock: str


def program_names(row):
    """Orbiphon's and xclock's names for a desktop row."""
    if row.is_bare:
        return ORBIPHON, XCLOCK
    if row.desktop.on_sway:
        return ORBIPHON_ON_SWAY, XCLOCK
    return f"Orbiphon {row.name}", f"xclock {row.name}"


@dataclass
class Figures:
    idles: list  # idle.Window
    settled: object  # idle.Settled
    starts: Optional[dict]  # Start lists by program, or none
    felt: Optional[dict]  # Spread by program on the shared server, or none


def _rows(measured, figures):
    names = {ORBIPHON: measured.orbiphon, XCLOCK: measured.xclock}
    on_sway = measured.row.desktop.on_sway
    server = "sway's" if on_sway else "X server's"

    def over_windows(pick):
        return {key: Spread(tuple(pick(idle, name) for idle in figures.idles)) for key, name in names.items()}

    def of(values):
        return {key: values.get(name) for key, name in names.items()}

    rows = [
        Row("CPU ms per idle minute, the program, all threads",
            over_windows(lambda idle, name: idle.programs[name].cpu_ms_per_minute), *targets.PROGRAM_CPU),
        Row(f"CPU ms per minute, the {server} time it causes (a server of its own)",
            over_windows(lambda idle, name: idle.caused_ms_per_minute[name]), *targets.SERVER_CPU),
        Row(f"CPU ms per minute, program and {server} time together",
            over_windows(lambda idle, name: idle.programs[name].cpu_ms_per_minute + idle.caused_ms_per_minute[name]),
            *targets.TOGETHER_CPU),
    ]
    if figures.felt and not on_sway:
        # One xclock runs there, beside every row.
        rows.append(Row("CPU ms per minute on one shared X server: the program and the time it adds",
                        {ORBIPHON: figures.felt.get(measured.orbiphon), XCLOCK: figures.felt.get(XCLOCK)},
                        *targets.TOGETHER_CPU))
    rows += [
        Row("wake-ups per s, all threads", over_windows(lambda idle, name: idle.programs[name].wakeups_per_second),
            *(targets.SWAY_WAKEUPS if on_sway else targets.X_WAKEUPS), decimals=2),
        Row("anonymous memory after 10 s, MiB",
            of({name: memory.anonymous for name, memory in figures.settled.memory.items()}),
            *targets.ANONYMOUS_MIB, decimals=2),
        Row("RSS after 10 s, MiB", of({name: memory.rss for name, memory in figures.settled.memory.items()})),
    ]
    if figures.starts and not on_sway:
        rows.append(Row("start to first painted frame, ms",
                        of({name: Spread(tuple(start.painted_ms for start in starts))
                            for name, starts in figures.starts.items()}), *targets.START))
    return rows


def _plugins(measured, figures):
    return ", ".join(figures.settled.plugins.get(measured.orbiphon, [])) or "none"


def _title(measured):
    fonts = "the machine's fonts" if measured.row.fonts == MACHINE else f"fonts {measured.row.fonts}"
    return f"{measured.row.desktop.label}, {fonts} ({measured.fonts:,} fonts)"


def render_rows(all_measured, figures):
    """The summary, then a table per desktop row."""
    header = ("desktop", "fonts", "CPU ms/min (× xclock)", "with the server's, own server (×)",
              "on one shared server (×)", "wake-ups/s (xclock's)", "anonymous MiB", "RSS MiB",
              "start ms (×)", "plugins loaded", "targets missed")
    lines = []
    tables = []
    for measured in all_measured:
        rows = _rows(measured, figures)
        by_figure = {row.figure: row for row in rows}

        def cell(prefix, decimals=1, times=True):
            row = next((row for figure, row in by_figure.items() if figure.startswith(prefix)), None)
            if row is None:
                return "–"
            mine, theirs = mean(row.values[ORBIPHON]), mean(row.values[XCLOCK])
            if mine is None:
                return "–"
            if not times:
                return f"{mine:.{decimals}f}" + (f" ({theirs:.{decimals}f})" if theirs is not None else "")
            return f"{mine:.{decimals}f} ({mine / theirs:.2f}×)" if theirs else f"{mine:.{decimals}f}"
        missed = sum(1 for row in rows if row.meets and mean(row.values[ORBIPHON]) is not None
                     and not row.meets(mean(row.values[ORBIPHON]), mean(row.values[XCLOCK])))
        lines.append((measured.row.desktop.label, f"{measured.row.fonts} ({measured.fonts:,})",
                      cell("CPU ms per idle minute"), cell("CPU ms per minute, program and"),
                      cell("CPU ms per minute on one shared"), cell("wake-ups", 2, times=False),
                      cell("anonymous", 2, times=False), cell("RSS", 1, times=False), cell("start"),
                      _plugins(measured, figures), str(missed)))
        tables.append(f"{_title(measured)}; plugins loaded: {_plugins(measured, figures)}\n\n"
                      + render(rows, [ORBIPHON, XCLOCK]))
    summary = markdown(header, lines, numeric=range(2, 9))
    return [summary, *tables]
