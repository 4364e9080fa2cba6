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
    """The row's figures by what they measure, in the order shown."""
    names = {ORBIPHON: measured.orbiphon, XCLOCK: measured.xclock}
    on_sway = measured.row.desktop.on_sway
    server = "sway's" if on_sway else "the X server's"

    def over_windows(pick):
        return {key: Spread(tuple(pick(idle, name) for idle in figures.idles)) for key, name in names.items()}

    def of(values):
        return {key: values.get(name) for key, name in names.items()}

    memory = figures.settled.memory
    rows = {
        "cpu": Row("CPU ms per idle minute, the program, all threads",
                   over_windows(lambda idle, name: idle.programs[name].cpu_ms_per_minute), *targets.PROGRAM_CPU),
        "server": Row(f"CPU ms per minute, {server} time it causes (a server of its own)",
                      over_windows(lambda idle, name: idle.caused_ms_per_minute[name]), *targets.SERVER_CPU),
        "together": Row(f"CPU ms per minute, program and {server} time together",
                        over_windows(lambda idle, name: idle.programs[name].cpu_ms_per_minute
                                     + idle.caused_ms_per_minute[name]), *targets.TOGETHER_CPU),
    }
    if figures.felt and not on_sway:
        # One xclock runs there, beside every row.
        rows["shared"] = Row("CPU ms per minute on one shared X server: the program and the time it adds",
                             {ORBIPHON: figures.felt.get(measured.orbiphon), XCLOCK: figures.felt.get(XCLOCK)},
                             *targets.TOGETHER_CPU)
    rows["wakeups"] = Row("wake-ups per s, all threads",
                          over_windows(lambda idle, name: idle.programs[name].wakeups_per_second),
                          *(targets.SWAY_WAKEUPS if on_sway else targets.X_WAKEUPS), decimals=2)
    rows["anonymous"] = Row("anonymous memory after 10 s, MiB",
                            of({name: held.anonymous for name, held in memory.items()}),
                            *targets.ANONYMOUS_MIB, decimals=2)
    rows["rss"] = Row("RSS after 10 s, MiB", of({name: held.rss for name, held in memory.items()}))
    if figures.starts and not on_sway:
        rows["start"] = Row("start to first painted frame, ms",
                            of({name: Spread(tuple(start.painted_ms for start in starts))
                                for name, starts in figures.starts.items()}), *targets.START)
    return rows


def _missed(row):
    mine = mean(row.values[ORBIPHON])
    return row.meets is not None and mine is not None and not row.meets(mine, mean(row.values[XCLOCK]))


def _cell(row, decimals=1, times=True):
    """Orbiphon's mean, and xclock's as a ratio (`times`) or as it stands."""
    mine, theirs = (mean(row.values[ORBIPHON]), mean(row.values[XCLOCK])) if row else (None, None)
    if mine is None:
        return "–"
    if theirs is None:
        return f"{mine:.{decimals}f}"
    return f"{mine:.{decimals}f} ({mine / theirs:.2f}×)" if times else f"{mine:.{decimals}f} ({theirs:.{decimals}f})"


def _plugins(measured, figures):
    return ", ".join(figures.settled.plugins.get(measured.orbiphon, [])) or "none"


def _title(measured):
    fonts = "the machine's fonts" if measured.row.fonts == MACHINE else f"fonts {measured.row.fonts}"
    return f"{measured.row.desktop.label}, {fonts} ({measured.fonts:,} fonts)"


def render_rows(all_measured, figures):
    """The summary, then a table per desktop row."""
    header = ("desktop", "fonts", "CPU ms/min (× xclock)", "with the server's, own server (×)",
              "on one shared server (×)", "wake-ups/s (xclock's)", "anonymous MiB (xclock's)", "RSS MiB (xclock's)",
              "start ms (×)", "plugins loaded", "targets missed")
    lines = []
    tables = []
    for measured in all_measured:
        rows = _rows(measured, figures)
        lines.append((measured.row.desktop.label, f"{measured.row.fonts} ({measured.fonts:,})",
                      _cell(rows["cpu"]), _cell(rows["together"]), _cell(rows.get("shared")),
                      _cell(rows["wakeups"], 2, times=False), _cell(rows["anonymous"], 2, times=False),
                      _cell(rows["rss"], times=False), _cell(rows.get("start")), _plugins(measured, figures),
                      str(sum(map(_missed, rows.values())))))
        tables.append(f"{_title(measured)}; plugins loaded: {_plugins(measured, figures)}\n\n"
                      + render(list(rows.values()), [ORBIPHON, XCLOCK]))
    lines.append(_pooled_xclocks(all_measured, figures))
    return [markdown(header, lines, numeric=range(2, 9)), *tables]


def _pooled_xclocks(all_measured, figures):
    """A line of xclock's figures pooled over the X rows' xclocks, window by
    window: the same program on each, so a steadier peer than any one."""
    names = {measured.xclock for measured in all_measured}

    def pooled(pick):
        return Spread(tuple(sum(pick(idle, name) for name in names) / len(names) for idle in figures.idles))
    cpu = pooled(lambda idle, name: idle.programs[name].cpu_ms_per_minute)
    together = pooled(lambda idle, name: idle.programs[name].cpu_ms_per_minute + idle.caused_ms_per_minute[name])
    return (f"xclock, the {len(names)} X rows' pooled", "", cpu.format(1), together.format(1), "", "", "", "", "",
            "", "")
