"""The sound server's events, as `pactl subscribe` reports them, each with the
moment it was read (monotonic ns)."""

import re
import subprocess
import threading
import time

from session import TIMEOUT, wait_for

NEW_STREAM = re.compile(r"Event 'new' on sink-input #\d+")


class SoundLog:
    def __init__(self, session):
        self._session = session
        self._events = []
        self._lock = threading.Lock()
        # Line-buffered, so that each event is read when the server sends it.
        self._process = session.spawn(["stdbuf", "-oL", "pactl", "subscribe"], stdout=subprocess.PIPE)
        threading.Thread(target=self._read, daemon=True).start()
        self._sync()

    def _read(self):
        for line in self._process.stdout:
            seen = time.monotonic_ns()
            with self._lock:
                self._events.append((seen, line.strip()))

    def _find(self, pattern, since_ns):
        with self._lock:
            return next((seen for seen, line in self._events
                         if seen >= since_ns and pattern.fullmatch(line)), None)

    def _sync(self):
        """Returns once the subscription reports events: an event made before
        pactl subscribed is never reported, so events are made until one is."""
        def reported():
            since = time.monotonic_ns()
            module = self._session.run(["pactl", "load-module", "module-null-sink",
                                        "sink_name=bench_sync"]).stdout.strip()
            self._session.run(["pactl", "unload-module", module])
            return self._find(re.compile(f"Event 'remove' on module #{module}"), since)
        wait_for(reported, "the sound server's events", TIMEOUT, interval=0.2)

    def wait_new_stream(self, since_ns, timeout=TIMEOUT):
        """When the first playback stream after `since_ns` appeared."""
        return wait_for(lambda: self._find(NEW_STREAM, since_ns), "a new playback stream", timeout)
