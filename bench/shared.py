"""The figure a user feels: the programs on one X server, as on a user's
desktop (a full-HD screen, no damage watcher, a load meter that runs
throughout as a desktop's other clients do), each run alone in its turn while
the others are stopped (SIGSTOP), and in each round one window with all of
them stopped. A program's felt time in a round is its own processor time plus
what the server spent beyond the server's time of that round's window with
none running. Unlike the private desktops of the idle windows, the server here
serves everything, as it does for a user."""

import contextlib
import os
import signal
import time

import procfs
from progress import progress
from session import Session
from table import Spread

SCREEN = "1920x1080x24"
SETTLE_S = 1.0  # after a program goes on: the tick it owes, and its repaint
NONE = ""  # the window of a round with every program stopped


class OneServer(contextlib.ExitStack):
    """`programs`: idle.Program on X, started one after the other on one
    server and stopped once their windows show."""

    def __init__(self, programs, background):
        super().__init__()
        self._programs = programs
        self._background = background  # argv of a client that runs throughout
        self.processes = {}
        self._windows = []  # of the programs started, for telling the next one's apart

    def __enter__(self):
        super().__enter__()
        try:
            self.session = self.enter_context(Session(screen=SCREEN))
            # Runs before the session stops them: a stopped program ends only once resumed.
            self.callback(self._resume_all)
            self.session.spawn(self._background)
            for program in self._programs:
                self.processes[program.name] = self._start(program)
        except BaseException:
            self.close()
            raise
        return self

    def _start(self, program):
        process = self.session.spawn(program.argv, env=program.env)
        self._windows.append(self.session.wait_window(**program.window, known=self._windows))
        os.kill(process.pid, signal.SIGSTOP)
        return process

    def _resume_all(self):
        for process in self.processes.values():
            if process.poll() is None:
                os.kill(process.pid, signal.SIGCONT)

    def measure(self, window_s, rounds):
        """The felt CPU ms per minute by program, as a spread over the rounds,
        and the server's own of the windows with none running."""
        server = self.session.x_server_pid()
        turns = [*self.processes, NONE]
        progress(f"one shared server: {len(self.processes)} programs in turn and a window with none, "
                 f"{rounds} rounds of {len(turns)} × {window_s} s")
        felt = {name: [] for name in self.processes}
        empty = []
        for number in range(rounds):
            rates = {}
            # Each round starts at another program, so that a drift of the
            # machine falls on each alike.
            for name in turns[number % len(turns):] + turns[:number % len(turns)]:
                rates[name] = self._turn(self.processes.get(name), server, window_s)
            empty_ms = rates[NONE][1].cpu_ms_per_minute
            empty.append(empty_ms)
            for name in self.processes:
                own, served = rates[name]
                felt[name].append(own.cpu_ms_per_minute + served.cpu_ms_per_minute - empty_ms)
            progress(f"shared server round {number + 1} of {rounds}: " + ", ".join(
                f"{name} {values[-1]:.1f}" for name, values in felt.items()) + " ms/min")
        return {name: Spread(tuple(values)) for name, values in felt.items()}, Spread(tuple(empty))

    @staticmethod
    def _turn(process, server, window_s):
        """The rates of the program running alone (none if `process` is none)
        and of the server, over one window."""
        if process:
            os.kill(process.pid, signal.SIGCONT)
        try:
            time.sleep(SETTLE_S)
            before = (procfs.sample(process.pid) if process else None), procfs.sample(server)
            time.sleep(window_s)
            after = (procfs.sample(process.pid) if process else None), procfs.sample(server)
        finally:
            if process:
                os.kill(process.pid, signal.SIGSTOP)
        return (procfs.rates(before[0], after[0]) if process else None), procfs.rates(before[1], after[1])
