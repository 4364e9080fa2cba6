"""A Wayland-only desktop the benchmark runs on: the end-to-end tests' headless
sway without XWayland, where the panel runs on Qt's Wayland platform and sway
is its display server, as the X server is on the X desktops."""

import re

import wayland  # the end-to-end tests' compositors: bench/run puts tests/e2e on the path
from session import plain


class Sway(wayland.SwayWithoutX):
    def _base_env(self):
        return plain(super()._base_env())

    def _start_compositor(self):
        display = super()._start_compositor()
        # The panel joins the compositor's session bus, as in a desktop session.
        self.session_bus = self._reported_session()["DBUS_SESSION_BUS_ADDRESS"]
        return display

    def start_panel(self, executable, cwd=None, **env):
        # When run as root, sway and the panel run as a user who may not enter
        # the build's folder.
        return super().start_panel(self.program_for_others(executable), cwd, **env)

    def compositor_pid(self):
        # sway names its socket sway-ipc.UID.PID.sock.
        return int(re.search(r"\.(\d+)\.sock$", self.sway_socket).group(1))
