"""Instructions per tick under callgrind, a diagnostic beside the figures users
feel. Orbiphon's counts are dumped once a second, half a second after each
tick, so that each dump holds one tick: its `summary:` is all that every thread
ran for that tick (the handler, the repaint and flush, the event loop, Qt's X
event thread). Ticks in which the meter changed are told apart by the meter's
paint in their dump; a meter change costs what such a tick costs more than
the mean tick without one. xclock and xload are dumped once, over the same
seconds, and divided by them."""

import statistics
import time

from callgrind import Callgrind
from progress import progress
from session import stop
from table import ORBIPHON, Row, Spread

# Under callgrind, every digit has been drawn once by then: the glyph cache is full.
GLYPHS_CACHED_S = 12
HANDLER = "TForm1::Timer1Timer"
METER_PAINT = "TGauge::paintEvent"
TEXT_PAINT = "QLabel::paintEvent"
REPAINT = "QWidgetRepaintManager::paintAndFlush"


def _sleep_to_half_second():
    time.sleep((0.5 - time.time()) % 1.0)


def measure(session, program, peers, ticks):
    """`peers`: argv by name, each ticking once a second."""
    progress(f"callgrind: {ticks} ticks of Orbiphon, dumped one by one, beside " + ", ".join(peers))
    panel = Callgrind(session, [program], "ticks-orbiphon")
    others = {name: Callgrind(session, argv, f"ticks-{name}") for name, argv in peers.items()}
    session.wait_window(name="Orbiphon")
    for name in peers:
        session.wait_window(klass=name)
    time.sleep(GLYPHS_CACHED_S)
    _sleep_to_half_second()
    for callgrind in (panel, *others.values()):
        callgrind.zero()
    begin = time.monotonic()
    dumps = []
    for _ in range(ticks):
        _sleep_to_half_second()
        dumps.append(panel.dump())
    peer_totals = {name: callgrind.dump().total for name, callgrind in others.items()}
    seconds = round(time.monotonic() - begin)
    for callgrind in (panel, *others.values()):
        stop(callgrind.process)

    single = [dump for dump in dumps if dump.calls(HANDLER) == 1]
    plain = [dump for dump in single if not dump.calls(METER_PAINT)]
    metered = [dump for dump in single if dump.calls(METER_PAINT)]

    def part(function, dumps_=plain):
        return statistics.mean(dump.inclusive(function) for dump in dumps_) if dumps_ else None
    plain_total = Spread(tuple(dump.total for dump in plain)) if plain else None
    handler, repaint = part(HANDLER), part(REPAINT)
    rows = [
        Row(f"instructions per tick, all threads, without a meter change ({len(plain)} of {ticks} ticks)",
            {ORBIPHON: plain_total} | {name: total / seconds for name, total in peer_totals.items()},
            decimals=0),
        Row(f"  of which the tick handler ({HANDLER})", {ORBIPHON: handler}, decimals=0),
        Row(f"  of which repaint and flush ({REPAINT})", {ORBIPHON: repaint}, decimals=0),
        Row(f"    of which the time text's paint ({TEXT_PAINT})", {ORBIPHON: part(TEXT_PAINT)}, decimals=0),
        Row("  of which the rest: event loop, X event thread",
            {ORBIPHON: plain_total.mean - handler - repaint if plain else None}, decimals=0),
    ]
    if metered and plain:
        rows += [
            Row(f"a tick with a meter change ({len(metered)} ticks)",
                {ORBIPHON: Spread(tuple(dump.total for dump in metered))}, decimals=0),
            Row("  the meter change: all it adds (handler, repaint, flush)",
                {ORBIPHON: statistics.mean(dump.total for dump in metered) - plain_total.mean}, decimals=0),
            Row(f"    of which the meter's paint ({METER_PAINT})", {ORBIPHON: part(METER_PAINT, metered)},
                decimals=0),
        ]
    else:
        rows.append(Row(f"a tick with a meter change: none among the {ticks} ticks", {}))
    return rows

