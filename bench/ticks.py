"""Instructions per tick under callgrind, a diagnostic beside the figures users
feel. Orbiphon's counts are dumped once a second, half a second after each
tick, so that each dump holds one tick: its `summary:` is all that every thread
ran for that tick (the handler, the repaint and flush, the event loop, Qt's X
event thread). Ticks in which the meter changed are told apart by the meter's
paint in their dump; a meter change costs what such a tick costs more than
the mean tick without one. xclock and xload are dumped once, over the same
seconds as Orbiphon's first run, and divided by them. Variants run one after
another, each alone with the same timing."""

import statistics
import time

from callgrind import Callgrind
from progress import progress
from session import stop
from table import Row, Spread

# Under callgrind, every digit has been drawn once by then: the glyph cache is full.
GLYPHS_CACHED_S = 12
HANDLER = "TForm1::Timer1Timer"
METER_PAINT = "TGauge::paintEvent"
TEXT_PAINT = "QLabel::paintEvent"
REPAINT = "QWidgetRepaintManager::paintAndFlush"


def _sleep_to_half_second():
    time.sleep((0.5 - time.time()) % 1.0)


def _run(session, program, peers, ticks):
    """Orbiphon's dumps, one a tick, and the peers' instructions per second."""
    panel = Callgrind(session, program.argv, f"ticks-{program.name}", env=program.env)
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
    return dumps, {name: total / seconds for name, total in peer_totals.items()}


def measure(session, programs, peers, ticks):
    """`programs`: Orbiphon and its variants (idle.Program); `peers`: argv by
    name, each ticking once a second."""
    figures = {}
    for number, program in enumerate(programs):
        progress(f"callgrind: {ticks} ticks of {program.name}, dumped one by one"
                 + (", beside " + ", ".join(peers) if not number else ""))
        dumps, per_second = _run(session, program, peers if not number else {}, ticks)
        figures[program.name] = _figures(dumps)
        figures.update({name: {"tick": value} for name, value in per_second.items()})

    def row(figure, key, **kwargs):
        return Row(figure, {name: values.get(key) for name, values in figures.items()}, decimals=0, **kwargs)
    counts = ", ".join(f"{name} {values['plain']} of {ticks}" for name, values in figures.items() if "plain" in values)
    metered = ", ".join(f"{name} {values['metered']}" for name, values in figures.items() if "metered" in values)
    return [
        row(f"instructions per tick, all threads, without a meter change ({counts} ticks)", "tick"),
        row(f"  of which the tick handler ({HANDLER})", HANDLER),
        row(f"  of which repaint and flush ({REPAINT})", REPAINT),
        row(f"    of which the time text's paint ({TEXT_PAINT})", TEXT_PAINT),
        row("  of which the rest: event loop, X event thread", "rest"),
        row(f"a tick with a meter change ({metered} ticks)", "metered tick"),
        row("  the meter change: all it adds (handler, repaint, flush)", "meter change"),
        row(f"    of which the meter's paint ({METER_PAINT})", METER_PAINT),
    ]


def _figures(dumps):
    single = [dump for dump in dumps if dump.calls(HANDLER) == 1]
    plain = [dump for dump in single if not dump.calls(METER_PAINT)]
    metered = [dump for dump in single if dump.calls(METER_PAINT)]
    figures = {"plain": len(plain), "metered": len(metered)}
    if plain:
        tick = Spread(tuple(dump.total for dump in plain))
        figures |= {function: statistics.mean(dump.inclusive(function) for dump in plain)
                    for function in (HANDLER, REPAINT, TEXT_PAINT)}
        figures |= {"tick": tick, "rest": tick.mean - figures[HANDLER] - figures[REPAINT]}
    if metered:
        metered_tick = Spread(tuple(dump.total for dump in metered))
        figures |= {"metered tick": metered_tick,
                    METER_PAINT: statistics.mean(dump.inclusive(METER_PAINT) for dump in metered)}
        if plain:
            figures["meter change"] = metered_tick.mean - figures["tick"].mean
    return figures
