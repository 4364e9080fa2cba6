"""Wayland desktops for end-to-end tests: headless mutter, KWin and sway in
place of Xvfb and openbox, each with a D-Bus session and a runtime folder of
its own, and XWayland for X11 programs. The X tools, the sound server and the
panel work as on the X11 desktop of harness.py; programs started here see both
WAYLAND_DISPLAY and DISPLAY, as in a real session.
"""

import functools
import glob
import json
import os
import pwd
import re
import shutil
import signal
import subprocess

from harness import TIMEOUT, Desktop, wait_for

SCREEN = (1280, 1024)
X11_SOCKETS = "/tmp/.X11-unix"


def make_x11_sockets_folder():
    """Makes the X sockets' folder as a boot does, where /tmp is new (a
    container's): mutter 48 does not start XWayland without it, and sway's
    XWayland, run as a user, would make it its own, which mutter refuses."""
    mask = os.umask(0)
    try:
        os.mkdir(X11_SOCKETS, 0o1777)
    except FileExistsError:
        pass
    finally:
        os.umask(mask)


class ProcessGroup:
    """A process started in a session of its own and everything it started
    (the D-Bus daemon, the compositor, XWayland), ended together."""

    def __init__(self, process):
        self.process = process

    def poll(self):
        return self.process.poll()

    def _signal(self, number):
        try:
            os.killpg(self.process.pid, number)
        except ProcessLookupError:
            pass

    def terminate(self):
        self._signal(signal.SIGTERM)

    def kill(self):
        self._signal(signal.SIGKILL)

    def wait(self, timeout=None):
        return self.process.wait(timeout=timeout)


class WaylandDesktop(Desktop):
    """A compositor with XWayland. Subclasses start it and say where its
    displays are."""

    name = "the compositor"
    # The panel picks X11 on its own, as in a user's session.
    qt_platform = None

    def _start_x(self):
        make_x11_sockets_folder()
        self.wayland_display = "wayland-orbiphon"
        self.display = self._start_compositor()

    def _start_window_manager(self):
        self._wait_window_manager(f"{self.name} to manage X11 windows")

    def _start_compositor(self):
        raise NotImplementedError

    def windows(self, name):
        # Newer mutter draws X11 window frames in a client of its own, and each
        # frame window carries the title of the window it frames.
        managed = self.managed_windows()
        return [window for window in super().windows(name) if window in managed]

    def _spawn_session(self, argv, **env):
        """Starts `argv` in a D-Bus session and a process group of its own."""
        environment = self._base_env()
        environment.update(env)
        process = self._spawn(["dbus-run-session", "--", *argv], env=environment,
                              start_new_session=True)
        self._processes[-1] = ProcessGroup(process)
        return process

    def log(self):
        with open(os.path.join(self.root, "dbus-run-session.log"), errors="replace") as log:
            return log.read()

    def _reported_session(self):
        """The variables that the compositor gave its first client (see
        SESSION_REPORTER)."""
        path = os.path.join(self.runtime, "session")

        def reported():
            if os.path.exists(path):
                with open(path) as file:
                    return dict(line.split("=", 1) for line in file.read().splitlines())
        return wait_for(reported, f"{self.name} to start XWayland")

    def _session_reporter(self):
        path = os.path.join(self.root, "report-session")
        with open(path, "w") as file:
            file.write(SESSION_REPORTER)
        os.chmod(path, 0o755)
        return path

    # Whether screenshot() shows what the compositor composed.
    gives_screenshots = False

    def composed_pixel(self, x, y):
        """The colour (r, g, b) that the compositor shows at a point of the
        screen, or None where it gives no screenshots."""
        return None

    def painted_window(self, x, y):
        """The managed X11 window that the compositor paints topmost at a point
        of the screen (0 for none), or None where it does not say."""
        return None

    def env(self, **extra):
        env = super().env()
        env["WAYLAND_DISPLAY"] = self.wayland_display
        env.update(extra)
        return env

    def close(self, panel):
        """Closes the panel as its close button does, through the window
        manager; returns the exit code."""
        self.run(["wmctrl", "-i", "-c", hex(panel.window)])
        return panel.process.wait(timeout=TIMEOUT)

    def x_server_of(self, process):
        """The names of the programs at the other end of a process's Unix
        sockets: the panel's X connection ends in XWayland."""
        listing = self.run(["ss", "-xpn"]).stdout
        own, peers = set(), {}
        for line in listing.splitlines():
            fields = line.split()
            if len(fields) < 8 or not fields[5].isdigit():
                continue
            local, peer = fields[5], fields[7]
            users = re.findall(r'\("([^"]+)",pid=(\d+)', line)
            peers.setdefault(local, set()).update(name for name, _ in users)
            if any(int(pid) == process.pid for _, pid in users):
                own.add(peer)
        return set().union(*(peers.get(peer, set()) for peer in own))


# The compositor's first client: writes down the session it was given.
SESSION_REPORTER = """#!/bin/sh
printf 'DISPLAY=%s\\nWAYLAND_DISPLAY=%s\\nDBUS_SESSION_BUS_ADDRESS=%s\\n' \\
    "$DISPLAY" "$WAYLAND_DISPLAY" "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/session.new"
mv "$XDG_RUNTIME_DIR/session.new" "$XDG_RUNTIME_DIR/session"
"""


class MutterDesktop(WaylandDesktop):
    name = "mutter"

    def _start_compositor(self):
        self._spawn_session(["mutter", "--headless", "--wayland",
                             "--virtual-monitor", "{}x{}".format(*SCREEN),
                             f"--wayland-display={self.wayland_display}"])
        number = wait_for(lambda: re.search(r"Using public X11 display :(\d+)", self.log()),
                          "mutter to start XWayland").group(1)
        self.xauthority = wait_for(
            lambda: glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*")),
            "XWayland's authority file")[0]
        return ":" + number


class KWinDesktop(WaylandDesktop):
    name = "KWin"
    xwayland = True

    def _start_compositor(self):
        # The installed program carries a file capability that a container may
        # not grant; a copy carries none and runs the same.
        kwin = shutil.copy(shutil.which("kwin_wayland"), self.root)
        xwayland = ["--xwayland"] if self.xwayland else []
        self._spawn_session([kwin, "--virtual", *xwayland, "--width", str(SCREEN[0]),
                             "--height", str(SCREEN[1]), "--socket", self.wayland_display,
                             "--no-lockscreen", "--no-global-shortcuts",
                             self._session_reporter()],
                            KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
                            # Where scripts print what they find (painted_window).
                            QT_LOGGING_RULES="js.debug=true")
        self.session = self._reported_session()
        self._scripts = 0
        return self.session["DISPLAY"]

    def _session_env(self):
        return self.env(DBUS_SESSION_BUS_ADDRESS=self.session["DBUS_SESSION_BUS_ADDRESS"])

    def _dbus(self, path, method, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin",
                               path, method, *args], env=self._session_env(),
                              capture_output=True, text=True, check=True, timeout=60)

    @functools.cached_property
    def gives_screenshots(self):
        """Without a GPU, KWin 6 composes with QPainter, and its screenshot
        interface needs OpenGL; KWin 5 renders with llvmpipe and has it."""
        information = self._dbus("/KWin", "org.kde.KWin.supportInformation").stdout
        return "Compositing Type: QPainter" not in information

    def screenshot(self, path):
        subprocess.run([os.environ["KWIN_SCREENSHOT"], path], check=True, timeout=60,
                       env=self._session_env())

    def composed_pixel(self, x, y):
        if not self.gives_screenshots:
            return None
        shot = os.path.join(self.root, "screen.png")
        self.screenshot(shot)
        pixel = subprocess.run(["convert", shot, "-crop", f"1x1+{x}+{y}", "-depth", "8", "rgb:-"],
                               capture_output=True, check=True, timeout=60).stdout
        return tuple(pixel)

    def painted_window(self, x, y):
        """The managed X11 window that KWin paints topmost at a point of the
        screen, from its own stacking order, in which its scene paints (0 for
        none); None where it gives screenshots, which show the pixels."""
        if self.gives_screenshots:
            return None
        pid, title = self.script(f"const x = {x}, y = {y};\n" + PAINTED_WINDOW).split(" ", 1)
        return next((window for window in self.managed_windows()
                     if f"= {pid}" in self.xprop(window, "_NET_WM_PID") and
                     f'= "{title}"' in self.xprop(window, "WM_NAME")), 0)


    def script(self, text):
        """Runs a KWin script that ends with print(name + " " + answer); returns the answer."""
        self._scripts += 1
        name = f"orbiphon-script-{self._scripts}"
        script = os.path.join(self.root, name + ".js")
        with open(script, "w") as file:
            file.write(f'const name = "{name}";\n' + text)
        number = self._dbus("/Scripting", "org.kde.kwin.Scripting.loadScript",
                            "string:" + script, "string:" + name).stdout.split()[-1]
        try:
            self._dbus(f"/Scripting/Script{number}", "org.kde.kwin.Script.run")
        except subprocess.CalledProcessError:
            # KWin 5 names its scripts by number alone.
            self._dbus(f"/{number}", "org.kde.kwin.Script.run")
        found = wait_for(lambda: re.search(rf"^js: {name} (.*)$", self.log(), re.M),
                         "KWin's script to answer")
        self._dbus("/Scripting", "org.kde.kwin.Scripting.unloadScript", "string:" + name)
        return found.group(1)


# Prints the process and the title of the window topmost at (x, y); the
# stacking order is bottom first.
PAINTED_WINDOW = """
const hits = workspace.stackingOrder.filter(window => {
    const frame = window.frameGeometry;
    return !window.minimized && !window.hidden && frame.x <= x && x < frame.x + frame.width &&
        frame.y <= y && y < frame.y + frame.height;
});
const top = hits[hits.length - 1];
print(name + " " + (top ? top.pid + " " + top.caption : "none -"));
"""


class SwayDesktop(WaylandDesktop):
    """sway refuses to run as root: when the tests run as root, everything
    here runs as the unprivileged user `nobody`."""

    name = "sway"
    USER = "nobody"
    xwayland = True

    def __enter__(self):
        self._as_user = {}
        if os.geteuid() == 0:
            user = pwd.getpwnam(self.USER)
            self._as_user = dict(user=user.pw_uid, group=user.pw_gid, extra_groups=[])
        return super().__enter__()

    def _spawn(self, argv, env=None, **kwargs):
        return super()._spawn(argv, env, **self._as_user, **kwargs)

    def start_panel(self, executable=None, cwd=None, **env):
        if self._as_user and executable is None:
            executable = self.program_for_others()
        return super().start_panel(executable, cwd, **env)

    def run(self, argv, check=True, **kwargs):
        return super().run(argv, check, **self._as_user, **kwargs)

    def _start_compositor(self):
        if self._as_user:
            os.chmod(self.root, 0o755)
            for folder in (self.runtime, self.home, self.config):
                os.chown(folder, self._as_user["user"], self._as_user["group"])
        config = os.path.join(self.root, "sway.config")
        with open(config, "w") as file:
            file.write(f"xwayland {'enable' if self.xwayland else 'disable'}\n"
                       "output * resolution {}x{}\n".format(*SCREEN) +
                       f"exec {self._session_reporter()}\n")
        self._spawn_session(["sway", "--config", config], WLR_BACKENDS="headless",
                            WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        session = self._reported_session()
        self.wayland_display = session["WAYLAND_DISPLAY"]
        self.sway_socket = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))[0]
        return session["DISPLAY"]

    def env(self, **extra):
        return super().env(SWAYSOCK=self.sway_socket, **extra)

    def swaymsg(self, *args):
        return self.run(["swaymsg", *map(str, args)]).stdout

    def close(self, panel):
        self.swaymsg(f"[id={panel.window}]", "kill")
        return panel.process.wait(timeout=TIMEOUT)


class WithoutX:
    """The compositor without XWayland, as a Wayland-only session runs it: its
    programs see WAYLAND_DISPLAY and no DISPLAY."""

    xwayland = False

    def _settle_keyboard(self):
        pass

    def _start_window_manager(self):
        pass

    def env(self, **extra):
        env = super().env()
        env.pop("DISPLAY", None)
        # Qt's Wayland platform loads Mesa's software driver, which leaves a
        # block behind when it is unloaded at exit, named by no module by then,
        # so no suppression can match it: leaks are checked on X11 only.
        env["ASAN_OPTIONS"] = ":".join(filter(None, (env.get("ASAN_OPTIONS"), "detect_leaks=0")))
        env.update(extra)
        return env


class SwayWithoutX(WithoutX, SwayDesktop):
    """Windows here are sway's containers, named by their con_id."""

    def tree_nodes(self):
        def walk(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from walk(child)
        yield from walk(json.loads(self.swaymsg("-t", "get_tree", "--raw")))

    def node(self, con_id):
        return next((node for node in self.tree_nodes() if node["id"] == con_id), None)

    def nodes_of(self, process):
        """The windows a process shows, in the order sway made them."""
        return [node for node in self.tree_nodes()
                if node.get("pid") == process.pid and node["type"] in ("con", "floating_con")]

    def _wait_panel_window(self, process):
        return wait_for(lambda: self.nodes_of(process), "sway to show the panel")[0]["id"]

    gives_screenshots = True

    def screenshot(self, path):
        self.run(["grim", path])

    _pointer = None

    def start_panel(self, executable=None, cwd=None, **env):
        # The pointer device first: a program finds it on the seat as it starts.
        if os.environ.get("VIRTUAL_POINTER") and not self._pointer:
            pointer = os.environ["VIRTUAL_POINTER"]
            if self._as_user:
                pointer = self.program_for_others(pointer)
            self._pointer = subprocess.Popen(
                [pointer, *map(str, SCREEN)], stdin=subprocess.PIPE,
                stdout=subprocess.PIPE, text=True, env=self.env(), **self._as_user)
            self._processes.append(self._pointer)
            self._answered(self._pointer)
        return super().start_panel(executable, cwd, **env)

    def click(self, con_id, x, y, button=1, repeat=1):
        """Clicks the left button at (x, y) of a window's client area with a
        pointer device of the test's own (VIRTUAL_POINTER): headless sway has
        none."""
        if not self._pointer or button != 1:
            raise ValueError("the test's pointer device is missing or has no such button")
        left, top = self.client_area(con_id)[:2]
        self._point(f"move {left + x} {top + y}")
        for _ in range(repeat):
            self._point("press")
            self._point("release")

    def _point(self, command):
        self._pointer.stdin.write(command + "\n")
        self._pointer.stdin.flush()
        self._answered(self._pointer)

    @staticmethod
    def _answered(pointer):
        if pointer.stdout.readline().strip() != "done":
            raise RuntimeError(f"the virtual pointer ended with {pointer.wait()}")

    def client_area(self, con_id):
        """(x, y, width, height) of a window's own surface on the screen."""
        node = self.node(con_id)
        outer, inner = node["rect"], node["window_rect"]
        return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"])

    def close(self, panel):
        self.swaymsg(f"[con_id={panel.window}]", "kill")
        return panel.process.wait(timeout=TIMEOUT)


class KWinWithoutX(WithoutX, KWinDesktop):
    """Windows here are named by the process that shows them."""

    def window_of(self, pid):
        """(x, y, width, height, resizable, maximizable) of the client area of
        the window a process shows, from KWin's own record; None before it
        shows one."""
        answer = self.script(f"const pid = {pid};\n" + WINDOW_OF)
        if answer == "none":
            return None
        fields = answer.split()
        x, y, width, height, frame_width, frame_height = (int(value) for value in fields[:6])
        resizable, maximizable = (value == "true" for value in fields[6:])
        # A frame of KWin's own (a decoration plugin, as on a Plasma desktop)
        # lies outside the client area; without one Qt draws its own inside.
        if self.leaves_decorations_to_clients and (frame_width, frame_height) == (width, height):
            left, top, right, bottom = QT_DECORATION
            x, y, width, height = x + left, y + top, width - left - right, height - top - bottom
        return x, y, width, height, resizable, maximizable

    @functools.cached_property
    def leaves_decorations_to_clients(self):
        """KWin 6 without a decoration plugin offers clients no server-side
        decorations, so Qt draws its own title bar and border round the panel,
        within the surface; KWin 5 takes them on itself, and draws none
        without a plugin."""
        information = self._dbus("/KWin", "org.kde.KWin.supportInformation").stdout
        return int(re.search(r"KWin version: (\d+)", information).group(1)) >= 6

    def client_area(self, pid):
        return self.window_of(pid)[:4]

    def _wait_panel_window(self, process):
        wait_for(lambda: self.window_of(process.pid), "KWin to show the panel")
        return process.pid

    def close(self, panel):
        self.script(f"const pid = {panel.window};\n" + CLOSE_WINDOW)
        return panel.process.wait(timeout=TIMEOUT)


# The margins of the title bar and border Qt's Wayland platform draws itself
# where the compositor draws none: (left, top, right, bottom).
QT_DECORATION = (3, 30, 3, 3)

# KWin 6 lists its windows with windowList, KWin 5 with clientList.
WINDOWS = """
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
"""

WINDOW_OF = WINDOWS + """
const found = windows.find(window => window.pid === pid);
// KWin 5 gives the surface's geometry only.
const area = found && (found.clientGeometry || found.bufferGeometry);
const frame = found && (found.frameGeometry || area);
print(name + " " + (found ? [area.x, area.y, area.width, area.height, frame.width, frame.height,
                             found.resizeable, found.maximizable].join(" ") : "none"));
"""

CLOSE_WINDOW = WINDOWS + """
windows.filter(window => window.pid === pid).forEach(window => window.closeWindow());
print(name + " closed");
"""
