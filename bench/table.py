"""The benchmark's one table: each figure for Orbiphon and xclock, their ratio,
the figure of xload as a second peer, the target and whether Orbiphon meets it."""

from dataclasses import dataclass
from typing import Callable, Optional, Union

Value = Union[float, str, None]


@dataclass
class Row:
    figure: str
    orbiphon: Value
    xclock: Value = None
    target: str = ""
    # Decides from (orbiphon, xclock) whether the target is met.
    meets: Optional[Callable[[float, Optional[float]], bool]] = None
    decimals: int = 1
    xload: Value = None


def at_most(limit):
    return lambda orbiphon, xclock: orbiphon <= limit


def at_most_xclock(orbiphon, xclock):
    return orbiphon <= xclock


def _number(value, decimals):
    if value is None:
        return "–"
    if isinstance(value, str):
        return value
    return f"{value:,.{decimals}f}"


def render(rows):
    header = ("figure", "Orbiphon", "xclock", "ratio", "xload", "target", "met")
    lines = [header]
    for row in rows:
        numeric = isinstance(row.orbiphon, (int, float)) and isinstance(row.xclock, (int, float))
        ratio = f"{row.orbiphon / row.xclock:.2f}" if numeric and row.xclock else "–"
        met = ""
        if row.meets and isinstance(row.orbiphon, (int, float)):
            met = "yes" if row.meets(row.orbiphon, row.xclock) else "NO"
        lines.append((row.figure, _number(row.orbiphon, row.decimals), _number(row.xclock, row.decimals),
                      ratio, _number(row.xload, row.decimals), row.target, met))
    widths = [max(len(line[column]) for line in lines) for column in range(len(header))]

    def format_line(line):
        cells = [line[0].ljust(widths[0])] + [cell.rjust(width) for cell, width in zip(line[1:5], widths[1:5])]
        cells += [cell.ljust(width) for cell, width in zip(line[5:], widths[5:])]
        return "| " + " | ".join(cells) + " |"
    rule = "|" + "|".join("-" * (width + 2) for width in widths) + "|"
    return "\n".join([format_line(lines[0]), rule] + [format_line(line) for line in lines[1:]])
