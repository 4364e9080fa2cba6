"""Start to the first painted frame: the time, and the instructions callgrind
counts until then. The program is held at its first frame while callgrind
dumps its counts, so that its teardown after the termination signal is left
out."""

import os

import targets
from callgrind import Profile
from progress import progress
from session import wait_for, TIMEOUT
from table import Row, Spread, at_most
from watcher import launch, launch_held

# Start-up before the sound library was loaded late and the images by their
# format (the same machine, the median of 5 starts); the target is below it.
START_INSTRUCTIONS_BEFORE = 70.9


def start_times(session, xwatch, programs, starts):
    """`programs`: (argv, variables added to the environment) by name; the
    starts of each, after one not counted, taking turns."""
    progress(f"start-up of {len(programs)} programs, {starts} times each after one start not counted")
    times = {name: [] for name in programs}
    for number in range(starts + 1):
        for name, (argv, env) in programs.items():
            start = launch(session, xwatch, argv, env=env)
            if number:
                times[name].append(start)
    return times


def spread(times, field):
    """One field of the starts, as a spread by name."""
    return {name: Spread(tuple(getattr(start, field) for start in starts)) for name, starts in times.items()}


def measure(session, xwatch, programs, starts):
    """`programs`: argv by name."""
    times = start_times(session, xwatch, {name: (argv, {}) for name, argv in programs.items()}, starts)
    progress("callgrind: start to first painted frame")
    instructions = {name: _instructions(session, xwatch, name, argv) / 1e6 for name, argv in programs.items()}
    return [
        Row(f"start to mapped window, ms ({starts} starts)", spread(times, "mapped_ms")),
        Row(f"start to first painted frame, ms ({starts} starts)", spread(times, "painted_ms"), *targets.START),
        Row("start to first painted frame, million instructions, all threads (callgrind)", instructions,
            f"≤ {START_INSTRUCTIONS_BEFORE - 3:g}", at_most(START_INSTRUCTIONS_BEFORE - 3)),
    ]


def _instructions(session, xwatch, name, argv):
    out = os.path.join(session.folder("callgrind"), f"start-{name}")

    def dump(pid):
        session.run(["callgrind_control", "--dump", str(pid)])
    launch_held(session, xwatch, ["valgrind", "--tool=callgrind", "--quiet", f"--callgrind-out-file={out}", *argv],
                dump)
    first = f"{out}.1"
    wait_for(lambda: os.path.exists(first) and Profile.complete(first), f"the dump {first}", TIMEOUT)
    return Profile(first).total
