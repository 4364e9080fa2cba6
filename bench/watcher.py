"""What the X server shows, seen from outside the programs by xwatch (xwatch.c)."""

import subprocess
import threading
from dataclasses import dataclass

from session import TIMEOUT, wait_for


@dataclass(frozen=True)
class Damage:
    """A rectangle drawn into a window, and when the watcher saw it."""
    mono_ns: int
    real_ns: int
    window: int
    x: int
    y: int
    width: int
    height: int

    def touches(self, area):
        x, y, width, height = area
        return (self.x < x + width and x < self.x + self.width and
                self.y < y + height and y < self.y + self.height)


@dataclass(frozen=True)
class Button:
    kind: str  # "press" or "release"
    mono_ns: int
    real_ns: int
    button: int


class Watcher:
    """Records every rectangle drawn into the given windows and every pointer
    button, for as long as the session runs."""

    def __init__(self, session, xwatch, windows):
        self._damages = []
        self._buttons = []
        self._lock = threading.Lock()
        self._ready = threading.Event()
        self._process = session.spawn([xwatch, "watch", *map(str, windows)], stdout=subprocess.PIPE)
        threading.Thread(target=self._read, daemon=True).start()
        if not self._ready.wait(TIMEOUT):
            raise RuntimeError("xwatch did not start")

    def _read(self):
        for line in self._process.stdout:
            kind, *values = line.split()
            with self._lock:
                if kind == "damage":
                    self._damages.append(Damage(*map(int, values)))
                elif kind in ("press", "release"):
                    self._buttons.append(Button(kind, *map(int, values)))
                elif kind == "ready":
                    self._ready.set()

    def damages(self, window, since_ns, until_ns):
        with self._lock:
            return [damage for damage in self._damages
                    if damage.window == window and since_ns <= damage.mono_ns <= until_ns]

    def wait_button(self, kind, since_ns):
        def seen():
            with self._lock:
                return next((button for button in self._buttons
                             if button.kind == kind and button.mono_ns >= since_ns), None)
        return wait_for(seen, f"the {kind} of a button", TIMEOUT)


def clock_lags(damages, area):
    """Milliseconds from each full second to the first drawing into `area` after
    it, and the number of seconds in which nothing was drawn there."""
    first = {}
    for damage in damages:
        if damage.touches(area):
            second, fraction = divmod(damage.real_ns, 1_000_000_000)
            first.setdefault(second, fraction / 1e6)
    if not first:
        return [], 0
    # The first and last seconds are cut by the edges of the window.
    seconds = sorted(first)[1:-1]
    lags = [first[second] for second in seconds]
    skipped = seconds[-1] - seconds[0] + 1 - len(seconds) if seconds else 0
    return lags, skipped


@dataclass(frozen=True)
class Start:
    mapped_ms: float
    painted_ms: float


def _start(lines):
    times = {kind: int(value) for kind, value, *_ in (line.split() for line in lines)}
    return Start(mapped_ms=(times["map"] - times["start"]) / 1e6,
                 painted_ms=(times["frame"] - times["start"]) / 1e6)


def launch(session, xwatch, argv, cwd=None, env=None):
    """Starts a program, with `env` added to its environment, and stops it
    once its window shows its first frame."""
    result = subprocess.run([xwatch, "launch", *argv], env=session.env(**(env or {})), cwd=cwd or session.desktop.home,
                            capture_output=True, text=True, timeout=TIMEOUT, check=True)
    return _start(result.stdout.splitlines())


def launch_held(session, xwatch, argv, at_first_frame):
    """Starts a program, calls `at_first_frame` with its process id once its
    window shows its first frame, and only then stops it."""
    watcher = subprocess.Popen([xwatch, "launch", "--hold", *argv], env=session.env(), cwd=session.desktop.home,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    lines = []
    with watcher:
        for line in watcher.stdout:
            lines.append(line)
            if line.startswith("frame"):
                at_first_frame(int(lines[0].split()[2]))
                break
        watcher.stdin.close()
        lines += watcher.stdout.readlines()
        if watcher.wait(timeout=TIMEOUT) != 0:
            raise RuntimeError(f"xwatch could not launch {argv[0]}")
    return _start(lines)
