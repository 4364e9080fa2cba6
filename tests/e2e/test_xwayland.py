"""The panel in the Wayland sessions of KDE Plasma and GNOME: it connects
through XWayland, keeps on top of another program's active window as the
settings file and the dialog say, plays its sound and exits cleanly.

Run one compositor's suite by naming its class: `test_xwayland.py KWinTest`.
"""

import os
import pathlib
import subprocess
import unittest

from harness import DIALOG, DesktopTest, ServerLog, wait_for
from wayland import KWinDesktop, MutterDesktop

FREE_SURFACE = (3, 3)
# The other window covers the panel from this height down: the label and the
# meter lie under it, the badge and the free surface above its edge.
COVERED_FROM = 70
METER = (78, 128)
METER_START = (8, 128)  # filled, purple, unless no memory is free
PURPLE = (128, 0, 128)


class XWaylandSuite(DesktopTest):
    sound = True

    def setUp(self):
        super().setUp()
        self.settings = os.path.join(self.desktop.config, "ORBIPHON.INI")

    def start_panel(self, stay_on_top):
        with open(self.settings, "w") as file:
            file.write(f"[Options]\nStayOnTop={stay_on_top}\n")
        panel = self.desktop.start_panel()
        # Started with both displays, the panel chose XWayland itself.
        env = pathlib.Path(f"/proc/{panel.process.pid}/environ").read_bytes().split(b"\0")
        self.assertTrue(any(entry.startswith(b"WAYLAND_DISPLAY=") for entry in env))
        self.assertIn("Xwayland", self.desktop.x_server_of(panel.process))
        return panel

    def on_top(self, panel):
        return "_NET_WM_STATE_ABOVE" in self.desktop.xprop(panel.window, "_NET_WM_STATE")

    def window_under(self, panel, x, y):
        """The window that the X server finds under a point of the panel."""
        left, top, _, _ = self.desktop.geometry(panel.window)
        self.desktop.xdotool("mousemove", left + x, top + y)
        location = self.desktop.xdotool("getmouselocation", "--shell")
        return int(dict(line.split("=") for line in location.split())["WINDOW"])

    def start_xterm_over(self, panel):
        """Starts another program's window over the lower part of the panel."""
        xterm = subprocess.Popen(["xterm", "-geometry", "60x20", "-title", "other"],
                                 env=self.desktop.env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(xterm.wait)
        self.addCleanup(xterm.terminate)
        window = self.desktop.wait_window("other")
        left, top, width, height = self.desktop.geometry(panel.window)
        self.desktop.xdotool("windowmove", window, max(left - 20, 0), top + COVERED_FROM)

        def covers_the_meter_only():
            x, y, other_width, other_height = self.desktop.geometry(window)
            # The compositor's frame decorations push the client area down.
            return (x <= left and x + other_width >= left + width and
                    top + COVERED_FROM <= y <= top + METER[1] - 8 and y + other_height >= top + height)
        wait_for(covers_the_meter_only, "the other window over the panel's meter")
        return window

    def activate(self, window):
        self.desktop.xdotool("windowactivate", window)
        wait_for(lambda: self.desktop.xdotool("getactivewindow").strip() == str(window),
                 "the other window to become active")

    def shown_in_front(self, panel, window):
        """Whether the compositor shows `window` in front at the start of the
        panel's meter: by the colour there where it gives screenshots, else by
        the window it paints there where it says that."""
        left, top, _, _ = self.desktop.geometry(panel.window)
        x, y = left + METER_START[0], top + METER_START[1]
        pixel = self.desktop.composed_pixel(x, y)
        if pixel is not None:
            return (pixel == PURPLE) == (window == panel.window)
        painted = self.desktop.painted_window(x, y)
        return painted is None or painted == window

    def assert_panel_in_front(self, panel, xterm):
        wait_for(lambda: self.desktop.above(panel.window, xterm),
                 "the panel above the other window")
        wait_for(lambda: self.window_under(panel, *METER) == panel.window,
                 "the panel's meter to take the pointer")
        wait_for(lambda: self.shown_in_front(panel, panel.window), "the panel's meter on the screen")

    def assert_panel_behind(self, panel, xterm):
        wait_for(lambda: self.desktop.above(xterm, panel.window),
                 "the other window above the panel")
        wait_for(lambda: self.window_under(panel, *METER) == xterm,
                 "the other window to take the pointer over the meter")
        wait_for(lambda: self.shown_in_front(panel, xterm),
                 "the other window over the panel's meter on the screen")

    def test_on_top_from_the_settings_file_plays_and_closes(self):
        panel = self.start_panel(stay_on_top=1)
        self.assertTrue(self.on_top(panel))
        xterm = self.start_xterm_over(panel)
        self.activate(xterm)
        self.assert_panel_in_front(panel, xterm)

        server = ServerLog(self.desktop)
        self.addCleanup(server.close)
        panel.click_badge()
        wait_for(server.new_sink_inputs, "the badge's sound on the null sink")

        self.assertEqual(self.desktop.close(panel), 0)

    def test_stacked_normally_until_the_dialog_puts_it_on_top(self):
        panel = self.start_panel(stay_on_top=0)
        self.assertFalse(self.on_top(panel))
        xterm = self.start_xterm_over(panel)
        self.activate(xterm)
        self.assert_panel_behind(panel, xterm)

        self.desktop.click(panel.window, *FREE_SURFACE)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+v", "Return")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        self.assertIn("StayOnTop=1", pathlib.Path(self.settings).read_text())

        # The same window, switched in place.
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.xprop(panel.window, "_NET_WM_STATE"),
                 "the panel to stay on top")
        self.activate(xterm)
        self.assert_panel_in_front(panel, xterm)
        self.assertEqual(self.desktop.close(panel), 0)


class MutterTest(XWaylandSuite):
    desktop_class = MutterDesktop


class KWinTest(XWaylandSuite):
    desktop_class = KWinDesktop


del XWaylandSuite

if __name__ == "__main__":
    unittest.main()
