"""The benchmark's tables: each figure for Orbiphon, xclock and the other
programs side by side, Orbiphon's ratio to xclock, the target and whether
Orbiphon meets it. A figure taken over several windows shows its mean and, in
parentheses, the lowest and highest window."""

import statistics
from dataclasses import dataclass, field
from typing import Callable, Optional, Union

ORBIPHON = "Orbiphon"
XCLOCK = "xclock"


def on_sway(name):
    """The name of a program's twin under sway without X."""
    return f"{name} on sway"


ORBIPHON_ON_SWAY = on_sway(ORBIPHON)


@dataclass(frozen=True)
class Spread:
    """One figure over several windows of the same length."""
    samples: tuple

    @property
    def mean(self):
        return statistics.mean(self.samples)

    @property
    def low(self):
        return min(self.samples)

    @property
    def high(self):
        return max(self.samples)

    def format(self, decimals):
        if len(self.samples) == 1:
            return f"{self.mean:,.{decimals}f}"
        return f"{self.mean:,.{decimals}f} ({self.low:,.{decimals}f}–{self.high:,.{decimals}f})"


Value = Union[float, Spread, str, None]


def mean(value):
    """A figure as one number: a spread's mean."""
    return value.mean if isinstance(value, Spread) else value


@dataclass
class Row:
    figure: str
    values: dict = field(default_factory=dict)  # by program
    target: str = ""
    # Decides from Orbiphon's and xclock's figures (means) whether the target is met.
    meets: Optional[Callable[[float, Optional[float]], bool]] = None
    decimals: int = 1


def at_most(limit):
    return lambda orbiphon, xclock: orbiphon <= limit


def at_most_times_xclock(factor, plus=0.0):
    return lambda orbiphon, xclock: xclock is not None and orbiphon <= xclock * factor + plus


def _number(value, decimals):
    if value is None:
        return "–"
    if isinstance(value, str):
        return value
    if isinstance(value, Spread):
        return value.format(decimals)
    return f"{value:,.{decimals}f}"


def ratio(value, peer):
    """value ÷ peer of the means, and the lowest and highest of the windows'
    ratios where both are spreads over the same windows."""
    if not isinstance(mean(value), (int, float)) or not isinstance(mean(peer), (int, float)) or not mean(peer):
        return "–"
    text = f"{mean(value) / mean(peer):.2f}"
    if (isinstance(value, Spread) and isinstance(peer, Spread) and len(value.samples) == len(peer.samples) > 1
            and all(peer.samples)):
        ratios = [mine / theirs for mine, theirs in zip(value.samples, peer.samples)]
        text += f" ({min(ratios):.2f}–{max(ratios):.2f})"
    return text


def render(rows, programs):
    """Markdown: a column per program, the ratio to xclock after xclock's."""
    with_ratio = XCLOCK in programs[:2]
    header = ["figure", *programs[:2], *(["ratio"] if with_ratio else []), *programs[2:], "target", "met"]
    lines = []
    for row in rows:
        orbiphon, xclock = mean(row.values.get(ORBIPHON)), mean(row.values.get(XCLOCK))
        met = ""
        if row.meets and isinstance(orbiphon, (int, float)):
            met = "yes" if row.meets(orbiphon, xclock) else "NO"
        if not row.values:  # a note under the figure above
            lines.append([row.figure] + [""] * (len(header) - 1))
            continue
        cells = [_number(row.values.get(program), row.decimals) for program in programs]
        ratios = [ratio(row.values.get(ORBIPHON), row.values.get(XCLOCK))] if with_ratio else []
        lines.append([row.figure, *cells[:2], *ratios, *cells[2:], row.target, met])
    return markdown(header, lines, numeric=range(1, len(header) - 2))


def markdown(header, lines, numeric=()):
    """A Markdown table, the columns in `numeric` aligned right."""
    lines = [list(header), *map(list, lines)]
    widths = [max(len(line[column]) for line in lines) for column in range(len(header))]

    def format_line(line):
        cells = [cell.rjust(width) if column in numeric else cell.ljust(width)
                 for column, (cell, width) in enumerate(zip(line, widths))]
        return "| " + " | ".join(cells) + " |"
    rule = "|" + "|".join("-" * (width + 2) for width in widths) + "|"
    return "\n".join([format_line(lines[0]), rule] + [format_line(line) for line in lines[1:]])
