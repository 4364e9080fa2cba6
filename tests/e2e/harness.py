"""A private desktop for end-to-end tests: Xvfb, openbox and, on request, a
PulseAudio server with a null sink, each in a temporary folder of its own.

Everything started here is stopped when the `with` block ends, also when a test
fails. Nothing here touches the user's own display, sound server or files.
"""

import itertools
import os
import re
import secrets
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import unittest

ORBIPHON = os.environ.get("ORBIPHON", "")
TIMEOUT = 30.0
# The settings dialog's title, and its controls in its client area at scale 1:
# the box of "keep on top" and the OK button, (x, y, width, height); a spot in
# the middle of each to click.
DIALOG = "Orbiphon [Console]"
DIALOG_CHECK_BOX = (9, 226, 12, 12)
DIALOG_OK_BUTTON = (152, 262, 97, 25)
CHECK_BOX_SPOT = (15, 232)
OK_BUTTON_SPOT = (200, 274)
# Two places on the panel's badge far enough apart that a click on one right
# after a click on the other is no double click.
BADGE_SPOTS = ((60, 30), (96, 70))
NEW_STREAM = re.compile(r"Event 'new' on sink-input #\d+")


def wait_for(condition, what, timeout=TIMEOUT, interval=0.02, seen=None):
    """Polls `condition` until it returns a true value, which is returned. On
    a timeout the message names what `seen` returns, what was there instead."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            instead = f"; seen instead: {seen()}" if seen else ""
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}{instead}")
        time.sleep(interval)


def make_tone(path, seconds=30):
    """A quiet sine tone, long enough to be seen playing."""
    subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "-e", "signed-integer",
                    path, "synth", str(seconds), "sine", "440", "vol", "0.05"], check=True)


# What plays the desktop's sounds: a sound server, whose clients find it at
# PULSE_SERVER, or ALSA alone, whose default device writes into a file.
SOUND_SYSTEMS = ("pulseaudio", "pipewire", "alsa")
ALSA_CONFIG = """pcm.!default {{
    type file
    slave.pcm {{ type null }}
    file "{output}"
    format raw
}}
"""


class Desktop:
    def __init__(self, sound=False, screen="1024x768x24"):
        """sound: False, or the sound system to start (True: PulseAudio)."""
        self.sound = "pulseaudio" if sound is True else sound
        assert self.sound in (False, *SOUND_SYSTEMS), sound
        self.screen = screen
        self._processes = []
        self._lsan_options = None
        self.session_bus = None
        self.xauthority = None

    # -- set-up and tear-down -------------------------------------------------

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="orbiphon-e2e-")
        self.runtime = self._folder("runtime", mode=0o700)
        self.home = self._folder("home")
        self.config = self._folder("config")
        self.pulse_socket = os.path.join(self.runtime, "pulse", "native")
        self.alsa_output = os.path.join(self.root, "alsa-output.raw")
        try:
            self._start_x()
            self._settle_keyboard()
            self._start_window_manager()
            if self.sound:
                self.start_sound_server()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self._processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def program_for_others(self, program=ORBIPHON):
        """The program (the one under test unless given), its sound list and
        the leak checker's suppressions, copied where another user may read
        them: the build can lie below a folder only its owner may enter (root's
        home, a private temporary folder). Every process started from then on
        reads the copied suppressions."""
        os.chmod(self.root, 0o755)
        folder = os.path.join(self.root, "program")
        if not os.path.isdir(folder):
            os.makedirs(folder, mode=0o755)
            self._lsan_options = re.sub(
                r"(?<![^:])suppressions=([^:]*)",
                lambda found: "suppressions=" + shutil.copy(found.group(1), folder),
                os.environ.get("LSAN_OPTIONS", ""))
        copy = os.path.join(folder, os.path.basename(program))
        if not os.path.exists(copy):
            beside = os.path.join(os.path.dirname(program), "sounds.lst")
            for path in (program, beside):
                if os.path.exists(path):
                    shutil.copy2(path, folder)
        return copy

    def _folder(self, name, mode=0o755):
        path = os.path.join(self.root, name)
        os.makedirs(path, mode=mode)
        os.chmod(path, mode)
        return path

    def _spawn(self, argv, env=None, **kwargs):
        log = open(os.path.join(self.root, os.path.basename(argv[0]) + ".log"), "ab")
        process = subprocess.Popen(
            argv, env=env or self.env(), stdout=log, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL, **kwargs)
        log.close()
        self._processes.append(process)
        return process

    def _start_x(self):
        self._start_server(["Xvfb", "-screen", "0", self.screen])

    def _start_server(self, argv):
        """Starts an X server on a display number it picks and tells, open only
        to the desktop's own processes, which get its cookie: a display number
        is taken again once its server has gone, and a process left from an
        earlier desktop (KWin restarted by its crash handler) would join this
        one and take over from its window manager."""
        cookie = secrets.token_bytes(16)
        self.xauthority = os.path.join(self.root, "Xauthority")
        # The server takes every cookie in the file; clients, the one of their display.
        self._write_authority(cookie, "")
        read_end, write_end = os.pipe()
        self._spawn([*argv, "-auth", self.xauthority, "-displayfd", str(write_end),
                     "-nolisten", "tcp", "-noreset"],
                    env=self._base_env(), pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError(f"{argv[0]} did not start")
        self.display = ":" + number
        self._write_authority(cookie, number)

    def _write_authority(self, cookie, number):
        """An authority file that holds the cookie for the display of that
        number on any host, readable by the other users the tests run
        programs as."""
        def field(data):
            return struct.pack(">H", len(data)) + data
        family_wild = 0xFFFF
        with open(self.xauthority, "wb") as authority:
            authority.write(struct.pack(">H", family_wild) + field(b"") + field(number.encode())
                            + field(b"MIT-MAGIC-COOKIE-1") + field(cookie))
        os.chmod(self.xauthority, 0o644)

    def _settle_keyboard(self):
        # The first key sent to a new X server changes its keyboard map; sent
        # now, the window manager grabs its keys on the final map.
        self.run(["xdotool", "key", "shift"])

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"])
        self._wait_window_manager("openbox to manage the screen")

    def _wait_window_manager(self, what):
        """Waits until a window manager announces itself on the root window."""
        wait_for(lambda: "window id" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"), what)

    def start_session_bus(self):
        """A session bus of its own, stopped with the desktop; every process
        started from then on uses it."""
        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                    pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.session_bus = pipe.readline().strip()

    def start_accessibility_bus(self):
        """A session bus of its own with the accessibility bus on it, as a
        desktop session starts them."""
        self.start_session_bus()
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for(lambda: self.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                                   "--object-path", "/org/a11y/bus",
                                   "--method", "org.a11y.Bus.GetAddress"],
                                  check=False).returncode == 0, "the accessibility bus")

    def start_sound_server(self):
        """Starts the sound system, a server also again after stop_sound_server,
        on the same socket."""
        if self.sound == "alsa":
            with open(os.path.join(self.root, "asound.conf"), "w") as config:
                config.write(ALSA_CONFIG.format(output=self.alsa_output))
            return
        if self.sound == "pipewire":
            # Its clients once it listens: one that comes too early can hang.
            self._spawn(["pipewire"])
            wait_for(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0.lock")),
                     "the PipeWire daemon")
            self._spawn(["wireplumber"])
            wait_for(lambda: "Sinks:" in self._ask(["wpctl", "status"]),
                     "PipeWire's session manager")
            self._spawn(["pipewire-pulse"])
            wait_for(self._has_sink, "the PipeWire server's sink")
            return
        self._sound_server = self._spawn(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--disable-shm=yes", "--log-target=stderr",
             "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.pulse_socket}",
             "-L", "module-null-sink sink_name=null"])
        wait_for(self._sound_server_answers, "the PulseAudio server")

    def _ask(self, argv, within=10):
        """A client's output; one that hangs, come to a server still starting,
        is ended after `within` seconds and has said nothing."""
        try:
            return subprocess.run(argv, env=self.env(), capture_output=True, text=True,
                                  timeout=within).stdout
        except subprocess.TimeoutExpired:
            return ""

    def _has_sink(self):
        """Whether the server offers a sink. Without a sound card PipeWire's
        gives its dummy one (auto_null) once its session manager has set up."""
        sinks = self.run(["pactl", "list", "short", "sinks"], check=False)
        return sinks.returncode == 0 and sinks.stdout.strip() != ""

    def stop_sound_server(self):
        """Ends the sound server as a crash or a session's end would: clients
        lose their connection. (It refuses `pactl exit`.)"""
        self._sound_server.terminate()
        self._sound_server.wait(timeout=TIMEOUT)
        wait_for(lambda: not self._sound_server_answers(), "the PulseAudio server to go")

    def freeze_sound_server(self, frozen):
        """Stops the sound server where it stands, as a hung one, or lets it go on."""
        self._sound_server.send_signal(signal.SIGSTOP if frozen else signal.SIGCONT)

    def _sound_server_answers(self):
        return self.run(["pactl", "info"], check=False).returncode == 0

    def sink_inputs(self, **env):
        """The streams playing on the sound server: their numbers and properties."""
        listing = subprocess.run(["pactl", "list", "sink-inputs"], env=self.env(**env),
                                 capture_output=True, text=True, check=True).stdout
        blocks = re.split(r"^Sink Input #(\d+)$", listing, flags=re.M)[1:]
        return [dict(re.findall(r'^\s+([\w.]+) = "(.*)"$', block, flags=re.M), number=int(number))
                for number, block in zip(blocks[::2], blocks[1::2])]

    def wait_playing(self, key, value, after=-1, **env):
        """Waits until the one stream playing is that sound, started after stream
        number `after`; the sound before it has stopped. Returns its number."""
        def started():
            streams = self.sink_inputs(**env)
            if len(streams) == 1 and streams[0].get(key) == value and streams[0]["number"] > after:
                return streams[0]
            return None
        def playing():
            return [(stream["number"], stream.get(key)) for stream in self.sink_inputs(**env)]
        return wait_for(started, f"only {key} {value!r} playing", seen=playing)["number"]

    # -- environment and tools ------------------------------------------------

    def _base_env(self):
        # Without the caller's desktop, which changes the panel's style and
        # glyph settings: a test names the desktop it runs on.
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                              "PULSE_SERVER", "XAUTHORITY", "QT_QPA_PLATFORM",
                              "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "KDE_SESSION_VERSION")}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=self.config,
                   # A bus of the desktop's own, or one that is not there: never
                   # one autolaunched on the X server (dbus-x11) and shared.
                   DBUS_SESSION_BUS_ADDRESS=self.session_bus or
                   "unix:path=" + os.path.join(self.runtime, "no-session-bus"))
        if self._lsan_options:
            env["LSAN_OPTIONS"] = self._lsan_options
        return env

    def env(self, **extra):
        env = self._base_env()
        env["DISPLAY"] = self.display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        if self.sound:
            # Under ALSA alone no server answers there.
            env["PULSE_SERVER"] = "unix:" + self.pulse_socket
        if self.sound == "alsa":
            env["ALSA_CONFIG_PATH"] = os.path.join(self.root, "asound.conf")
        env.update(extra)
        return env

    def run(self, argv, check=True, **kwargs):
        return subprocess.run(argv, env=self.env(), capture_output=True, text=True,
                              check=check, timeout=60, **kwargs)

    def xdotool(self, *args):
        return self.run(["xdotool", *map(str, args)]).stdout

    def xprop_root(self, prop):
        return self.run(["xprop", "-root", prop], check=False).stdout

    def xprop(self, window, prop):
        return self.run(["xprop", "-id", str(window), prop], check=False).stdout

    def spy(self, window, prop):
        """Records every value a window property takes; returns a function that
        gives the values seen so far."""
        path = os.path.join(self.root, f"spy-{window}-{prop}-{len(self._processes)}")
        with open(path, "wb") as out:
            process = subprocess.Popen(["xprop", "-id", str(window), "-spy", prop], env=self.env(),
                                       stdout=out, stderr=subprocess.DEVNULL)
        self._processes.append(process)

        def values():
            with open(path) as recorded:
                return recorded.read().splitlines()
        wait_for(values, f"the first value of {prop}")
        return values

    def state_comes_and_goes(self, window, state, request):
        """Makes `request` and waits until the window's _NET_WM_STATE has held
        `state` (part of an atom's name) and lost it again."""
        states = self.spy(window, "_NET_WM_STATE")
        before = len(states())
        request()

        def came_and_went():
            seen = states()
            first = next((i for i, line in enumerate(seen) if state in line), None)
            if first is not None:
                return any(state not in line for line in seen[first:])
            # xprop reads the property when it hears of a change: a state taken
            # back at once may show only as two changes without it.
            return len(seen) >= before + 2 and state not in seen[-1]
        wait_for(came_and_went, f"the {state} state to come and go")

    def windows(self, name):
        """Visible windows whose title is exactly `name` (Qt keeps hidden helper
        windows with the application's name)."""
        found = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{_regex(name)}$"],
                         check=False).stdout.split()
        return [int(window) for window in found]

    def wait_window(self, name, timeout=TIMEOUT):
        return wait_for(lambda: self.windows(name), f"a window named {name!r}", timeout)[0]

    def _window_fields(self, window):
        """What xwininfo says of the window, by name."""
        info = self.run(["xwininfo", "-id", str(window)]).stdout
        return dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)

    @staticmethod
    def _area(fields):
        return tuple(int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y",
                                                  "Width", "Height"))

    def geometry(self, window):
        """(x, y, width, height) of a window's client area on the screen."""
        return self._area(self._window_fields(window))

    def outer_geometry(self, window):
        """(x, y, width, height) of what the window manager shows of the window
        with its frame: the window's ancestor just below the root window,
        border included. Not every window manager reports its frame in the
        frame extents (i3 does not)."""
        while True:
            info = self.run(["xwininfo", "-tree", "-id", str(window)]).stdout
            ids = dict(re.findall(r"^\s*(Root|Parent) window id: (0x[0-9a-f]+)", info, flags=re.M))
            if ids["Parent"] == ids["Root"]:
                break
            window = int(ids["Parent"], 16)
        fields = self._window_fields(window)
        border = int(fields["Border width"])
        x, y, width, height = self._area(fields)
        return (x - border, y - border, width + 2 * border, height + 2 * border)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window's frame, once the window
        manager has framed it."""
        text = wait_for(lambda: "=" in self.xprop(window, "_NET_FRAME_EXTENTS")
                        and self.xprop(window, "_NET_FRAME_EXTENTS"), "the window's frame")
        return tuple(int(value) for value in text.split("=")[1].split(","))

    def managed_windows(self, prop="_NET_CLIENT_LIST"):
        """The windows that the window manager manages, as a root window list
        names them."""
        listing = self.xprop_root(prop)
        return [int(window, 16) for window in listing.split("#", 1)[-1].split(",")
                if window.strip().startswith("0x")]

    def stacking(self):
        """Managed windows, bottom first."""
        return self.managed_windows("_NET_CLIENT_LIST_STACKING")

    def above(self, upper, lower):
        order = self.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    def screenshot(self, path):
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env(), capture_output=True,
                             check=True, timeout=60).stdout
        subprocess.run(["convert", "xwd:-", path], input=xwd, check=True)

    def pixels(self, window):
        """What the screen shows of a window's client area: (width, height,
        its RGB bytes row by row)."""
        _, _, width, height = self.geometry(window)
        xwd = subprocess.run(["xwd", "-id", str(window), "-silent"], env=self.env(),
                             capture_output=True, check=True, timeout=60).stdout
        rgb = subprocess.run(["convert", "xwd:-", "-crop", f"{width}x{height}+0+0", "-depth", "8",
                              "rgb:-"], input=xwd, capture_output=True, check=True).stdout
        return width, height, rgb

    def click(self, window, x, y, button=1, repeat=1):
        self.xdotool("mousemove", "--window", window, x, y)
        self.xdotool("click", "--repeat", repeat, button)

    # -- the program under test ------------------------------------------------

    # The Qt platform the panel is told to use; None leaves the choice to it.
    qt_platform = "xcb"

    def start_panel(self, executable=None, cwd=None, **env):
        process = self.spawn_panel(executable, cwd, **env)
        return Panel(self, process, self._wait_panel_window(process))

    def spawn_panel(self, executable=None, cwd=None, **env):
        """Starts the program and returns its process at once."""
        if self.qt_platform:
            env.setdefault("QT_QPA_PLATFORM", self.qt_platform)
        return self._spawn([executable or ORBIPHON], env=self.env(**env), cwd=cwd or self.home)

    def _wait_panel_window(self, process):
        return self.wait_window("Orbiphon")


XORG_DUMMY = """Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2560 1024
    EndSubSection
EndSection
"""
# Each monitor's (x, y, width, height) as TwoMonitorDesktop sets them.
MONITORS = {"DUMMY0": (0, 0, 1280, 1024), "DUMMY1": (1280, 0, 1280, 1024)}


class TwoMonitorDesktop(Desktop):
    """Two monitors side by side, DUMMY0 and DUMMY1, each 1280 x 1024: Xorg with
    the dummy driver, which Qt sees as two screens (Xvfb's monitors it sees as
    one). Xorg runs as root, without a seat, from a configuration of its own."""

    def _start_x(self):
        config = os.path.join(self.root, "xorg.conf")
        with open(config, "w") as out:
            out.write(XORG_DUMMY)
        self._start_server(["Xorg", "-config", config, "-configdir", self._folder("xorg.conf.d"),
                            "-logfile", os.path.join(self.root, "Xorg.0.log")])
        self.run(["xrandr", "--output", "DUMMY0", "--mode", "1280x1024"])
        self.run(["xrandr", "--addmode", "DUMMY1", "1280x1024"])
        self.set_second_monitor(True)

    def set_second_monitor(self, on):
        self.run(["xrandr", "--output", "DUMMY1", *(("--mode", "1280x1024", "--right-of", "DUMMY0")
                                                     if on else ("--off",))])
        wait_for(lambda: self.monitors() == (list(MONITORS) if on else ["DUMMY0"]),
                 "the monitors")

    def monitors(self):
        listing = self.run(["xrandr", "--listmonitors"]).stdout
        return [line.split()[-1] for line in listing.splitlines()[1:]]


class Panel:
    def __init__(self, desktop, process, window):
        self.desktop = desktop
        self.process = process
        self.window = window
        self._badge_spots = itertools.cycle(BADGE_SPOTS)

    def close(self):
        """Closes the panel through the window manager (openbox's Alt+F4)."""
        self.desktop.xdotool("windowactivate", "--sync", self.window)
        self.desktop.xdotool("key", "alt+F4")
        return self.process.wait(timeout=TIMEOUT)

    def alive(self):
        return self.process.poll() is None

    def badge_spot(self):
        """The next of the badge's spots, taken in turn."""
        return next(self._badge_spots)

    def click_badge(self, repeat=1):
        self.desktop.click(self.window, *self.badge_spot(), repeat=repeat)


class ServerLog:
    """The sound server's events, as `pactl subscribe` reports them, each with
    the moment it was read (monotonic ns)."""

    def __init__(self, desktop, **env):
        self.env = desktop.env(**env)
        # PipeWire's server has no null source; a sink more there is harmless.
        self._marker = "module-null-sink" if desktop.sound == "pipewire" else "module-null-source"
        self._events = []
        self._lock = threading.Lock()
        # Line-buffered, so that each event is read when the server sends it.
        self._process = subprocess.Popen(["stdbuf", "-oL", "pactl", "subscribe"], env=self.env,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                         stdin=subprocess.DEVNULL, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.sync()

    def _read(self):
        for line in self._process.stdout:
            seen = time.monotonic_ns()
            with self._lock:
                self._events.append((seen, line.strip()))

    def _lines(self):
        with self._lock:
            return [line for _, line in self._events]

    def close(self):
        self._process.terminate()
        self._process.wait(timeout=TIMEOUT)
        self._reader.join(timeout=TIMEOUT)

    def sync(self):
        """Returns once every event before this call has been read: a marker
        loaded into the server after it has come through (the first ones may come
        before `pactl subscribe` listens)."""
        markers = []

        def marked():
            markers.append(subprocess.run(
                ["pactl", "load-module", self._marker], env=self.env,
                capture_output=True, text=True, check=True).stdout.strip())
            lines = self._lines()
            return any(f"Event 'new' on module #{marker}" in lines for marker in markers)
        wait_for(marked, "the server's events")

    def new_sink_inputs(self):
        return [line for line in self._lines() if NEW_STREAM.fullmatch(line)]

    def wait_new_stream(self, since_ns, timeout=TIMEOUT):
        """When the first playback stream after `since_ns` appeared."""
        def seen():
            with self._lock:
                return next((seen for seen, line in self._events
                             if seen >= since_ns and NEW_STREAM.fullmatch(line)), None)
        return wait_for(seen, "a new playback stream", timeout)


def _regex(text):
    return "".join("\\" + c if c in r".^$*+?()[]{}|\\" else c for c in text)


class DesktopTest(unittest.TestCase):
    """A test case with a fresh desktop per test."""

    desktop_class = Desktop
    sound = False

    def setUp(self):
        if not ORBIPHON:
            self.skipTest("ORBIPHON names no program")
        self.desktop = self.desktop_class(sound=self.sound).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
