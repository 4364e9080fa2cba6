"""A desktop the benchmark runs on: the end-to-end tests' private X server,
window manager and, on request, sound server, plus a session bus, as every
desktop has one. Each program measured side by side gets a desktop of its own,
so that the X server's time can be told apart per program.

Everything started here stops when the `with` block ends, in reverse order.
"""

import contextlib
import glob
import os
import subprocess

import harness  # the end-to-end tests' desktop: bench/run puts tests/e2e on the path
from progress import progress

TIMEOUT = 120.0
MAP_AGAIN_AFTER_S = 10.0
# What the caller's own desktop session would tell Qt (its platform theme,
# style, scale, fonts): left out, so that every run measures the same program;
# each desktop row sets what its desktop sets (desktops.py).
SESSION_SETTINGS = ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "XDG_SESSION_TYPE",
                    "XDG_MENU_PREFIX", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "KDE_APPLICATIONS_AS_SCOPE",
                    "GNOME_DESKTOP_SESSION_ID", "GTK_THEME", "FONTCONFIG_FILE", "QT_QPA_PLATFORMTHEME",
                    "QT_STYLE_OVERRIDE",
                    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_NO_GLIB", "GTK_MODULES")


class Session:
    def __init__(self, sound=False, screen=None):
        self._stack = contextlib.ExitStack()
        self._sound = sound
        self._screen = screen
        self.bus = ""

    def __enter__(self):
        try:
            self.desktop = self._stack.enter_context(harness.Desktop(
                sound=self._sound, **({"screen": self._screen} if self._screen else {})))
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
        env = plain(self.desktop.env(QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS=self.bus))
        env.update(extra)
        return env

    def x_server_pid(self):
        """The process of this desktop's X server: the Xvfb started with this
        desktop's runtime folder."""
        mark = f"XDG_RUNTIME_DIR={self.desktop.runtime}".encode()
        for folder in glob.glob("/proc/[0-9]*"):
            try:
                with open(f"{folder}/comm") as comm:
                    if comm.read().strip() != "Xvfb":
                        continue
                with open(f"{folder}/environ", "rb") as environ:
                    if mark in environ.read().split(b"\0"):
                        return int(folder[len("/proc/"):])
            except OSError:  # gone, or not ours
                continue
        raise RuntimeError(f"no X server found for {self.desktop.display}")

    def folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        return path

    def spawn(self, argv, stdout=None, cwd=None, env=None):
        """Starts a process on this desktop, with `env` added to its
        environment; it is stopped when the session ends, or earlier through
        `stop`."""
        log_path = os.path.join(self.root, os.path.basename(argv[0]) + ".log")
        with open(log_path, "ab") as log:
            process = subprocess.Popen(argv, env=self.env(**(env or {})), cwd=cwd or self.desktop.home,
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

    def wait_window(self, name=None, klass=None, known=()):
        """The first visible window with the title `name` or the class `klass`
        that is not among `known`. A window that stays unmapped is asked once
        more to map: openbox at times leaves a map request unanswered on a
        loaded machine, and the program then waits for ever."""
        query = ["--name", f"^{name}$"] if name else ["--class", f"^{klass}$"]

        def found(*only):
            result = subprocess.run(["xdotool", "search", *only, *query], env=self.env(),
                                    capture_output=True, text=True)
            return [int(window) for window in result.stdout.split() if int(window) not in known]
        what = f"the window {name or klass}"
        try:
            return harness.wait_for(lambda: found("--onlyvisible"), what, MAP_AGAIN_AFTER_S)[0]
        except AssertionError:
            for window in found():
                progress(f"{what} ({window}) still unmapped: asking to map it again")
                subprocess.run(["xdotool", "windowmap", str(window)], env=self.env(), capture_output=True)
        return harness.wait_for(lambda: found("--onlyvisible"), what, TIMEOUT)[0]


def plain(env):
    """`env` without the caller's desktop settings, in the C locale."""
    for name in SESSION_SETTINGS:
        env.pop(name, None)
    env["LC_ALL"] = "C.UTF-8"
    return env


def stop(process, signal_timeout=10):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=signal_timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


wait_for = harness.wait_for
