"""The desktop the benchmark runs on: the end-to-end tests' private X server,
window manager and sound server, plus a session bus, as every desktop has one.

Everything started here stops when the `with` block ends, in reverse order.
"""

import contextlib
import os
import subprocess

import harness  # the end-to-end tests' desktop: bench/run puts tests/e2e on the path

TIMEOUT = 120.0


class Session:
    def __init__(self):
        self._stack = contextlib.ExitStack()
        self.bus = ""

    def __enter__(self):
        try:
            self.desktop = self._stack.enter_context(harness.Desktop(sound=True))
            self.root = self.desktop.root
            self.bus = self._start_bus()
        except BaseException:
            self._stack.close()
            raise
        return self

    def __exit__(self, *exc):
        return self._stack.__exit__(*exc)

    def _start_bus(self):
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                          "--address=unix:path=" + os.path.join(self.desktop.runtime, "bus")],
                         stdout=subprocess.PIPE)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        return address

    def env(self, **extra):
        return self.desktop.env(QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS=self.bus,
                                LC_ALL="C.UTF-8", **extra)

    def folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        return path

    def spawn(self, argv, stdout=None, cwd=None):
        """Starts a process on this desktop; it is stopped when the session ends,
        or earlier through `stop`."""
        log_path = os.path.join(self.root, os.path.basename(argv[0]) + ".log")
        with open(log_path, "ab") as log:
            process = subprocess.Popen(argv, env=self.env(), cwd=cwd or self.desktop.home,
                                       stdin=subprocess.DEVNULL, stderr=log,
                                       stdout=stdout if stdout else log,
                                       text=stdout is not None)
        self._stack.callback(stop, process)
        return process

    def server_log(self):
        """The sound server's events from now on, until the session ends."""
        log = harness.ServerLog(self.desktop)
        self._stack.callback(log.close)
        return log

    def run(self, argv, **kwargs):
        return subprocess.run(argv, env=self.env(), capture_output=True, text=True, check=True,
                              timeout=TIMEOUT, **kwargs)

    def xdotool(self, *args):
        return self.run(["xdotool", *map(str, args)]).stdout

    def wait_window(self, name=None, klass=None):
        """The first visible window with the title `name` or the class `klass`."""
        query = ["--name", f"^{name}$"] if name else ["--class", f"^{klass}$"]

        def found():
            result = subprocess.run(["xdotool", "search", "--onlyvisible", *query], env=self.env(),
                                    capture_output=True, text=True)
            return [int(window) for window in result.stdout.split()]
        return harness.wait_for(found, f"the window {name or klass}", TIMEOUT)[0]


def stop(process, signal_timeout=10):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=signal_timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


wait_for = harness.wait_for
