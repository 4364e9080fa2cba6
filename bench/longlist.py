"""Clicks on the badge with the longest sound list the program takes, and with
shorter ones, to show what a click costs and how that grows with the list."""

import os
import shutil
import statistics

from callgrind import Callgrind
from progress import progress
from session import stop
from syscalls import Traced
from table import ORBIPHON, Row, at_most

LIST_LINES = (1, 1023, 4092, 16368)
LONGEST = LIST_LINES[-1]
LINE_BYTES = 30


def write_list(path, lines):
    """A sound list of `lines` lines of LINE_BYTES bytes each, CR LF included;
    its names play the default sound."""
    text = "".join(f"/tmp/no-such-sound-{number:05d}.wav\r\n" for number in range(lines)).encode()
    assert len(text) == lines * LINE_BYTES
    with open(path + ".new", "wb") as new:
        new.write(text)
    os.replace(path + ".new", path)


def measure(bench):
    # A copy of the program, so that its list beside it is the benchmark's.
    folder = bench.session.folder("program")
    program = shutil.copy2(bench.program, folder)
    sound_list = os.path.join(folder, "sounds.lst")
    instructions = _instructions(bench, program, sound_list)
    times = _handovers(bench, program, sound_list)

    def per_byte(small, large):
        return (instructions[large] - instructions[small]) / ((large - small) * LINE_BYTES)
    press, handler = times[LONGEST]
    return [
        Row(f"longest list ({LONGEST} lines): press to hand-over, ms (strace, median)", {ORBIPHON: press},
            target="≤ 3", meets=at_most(3), decimals=2),
        Row("  of which the handler (its readlink of the program to hand-over), ms", {ORBIPHON: handler},
            decimals=2),
    ] + [
        Row(f"  list of {lines} lines: press to hand-over ms / instructions (callgrind)",
            {ORBIPHON: f"{times[lines][0]:.2f} / {instructions[lines]:,}"})
        for lines in LIST_LINES
    ] + [
        Row(f"  instructions per list byte, {LIST_LINES[1]}→{LIST_LINES[2]} / "
            f"{LIST_LINES[2]}→{LIST_LINES[3]} lines",
            {ORBIPHON: f"{per_byte(LIST_LINES[1], LIST_LINES[2]):.1f} / "
                       f"{per_byte(LIST_LINES[2], LIST_LINES[3]):.1f}"},
            target="equal: linear"),
    ]


def _instructions(bench, program, sound_list):
    """Per list length, the instructions from the press to the end of the
    release's handling (both mouse events, all the toolkit does with them)."""
    progress("callgrind: clicks with lists of " + ", ".join(map(str, LIST_LINES)) + " lines")
    write_list(sound_list, 1)
    panel = Callgrind(bench.session, [program], "clicks",
                      ["--collect-atstart=no",
                       "--toggle-collect=QGuiApplicationPrivate::processMouseEvent*"])
    window = bench.session.wait_window(name="Orbiphon")
    bench.click_badge(window)  # starts the sound player
    panel.dump()
    counts = {}
    for lines in LIST_LINES:
        write_list(sound_list, lines)
        bench.click_badge(window)
        counts[lines] = panel.dump().total
    stop(panel.process)
    return counts


def _handovers(bench, program, sound_list):
    """Per list length, the medians of (press to hand-over, handler) in ms."""
    repeats = bench.args.clicks
    progress(f"strace: {repeats} clicks each with lists of " + ", ".join(map(str, LIST_LINES))
                   + " lines")
    write_list(sound_list, 1)
    traced = Traced(bench.session, [program])
    window = bench.session.wait_window(name="Orbiphon")
    bench.click_badge(window)  # starts the sound player
    presses = {}
    for lines in LIST_LINES:
        write_list(sound_list, lines)
        presses[lines] = [bench.click_badge(window)[0].real_ns for _ in range(repeats)]
    handovers = traced.handovers()
    traced.stop()

    def handover_after(press):
        found = next((handover for handover in handovers if handover.started_ns >= press), None)
        if not found:
            raise RuntimeError("strace saw no hand-over after a click")
        return found

    medians = {}
    for lines, pressed in presses.items():
        matched = [handover_after(press) for press in pressed]
        medians[lines] = (
            statistics.median((handover.handed_ns - press) / 1e6
                              for handover, press in zip(matched, pressed)),
            statistics.median((handover.handed_ns - handover.started_ns) / 1e6
                              for handover in matched))
    return medians
