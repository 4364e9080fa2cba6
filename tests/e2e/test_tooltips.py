"""Hovering the time and the meter shows their tooltips under a real X server and
window manager, also while another window is active."""

import subprocess
import unittest

from harness import TIMEOUT, DesktopTest, wait_for

TIME = (78, 104)
TIME_AREA = "144x16+6+96"
METER = (78, 128)
FREE_SURFACE = (10, 10)


class ToolTipTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.panel = self.desktop.start_panel(LC_ALL="de_DE.UTF-8")
        # The panel sits beside the user's work: another window has the focus.
        other = subprocess.Popen(["xlogo", "-geometry", "100x100+860+600"], env=self.desktop.env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait, TIMEOUT)
        self.addCleanup(other.terminate)
        window = self.desktop.wait_window("xlogo")
        shown = self.time_text()
        self.desktop.xdotool("windowactivate", window)
        wait_for(lambda: self.active_window() == window, "the other window to be active")
        # A losing of the focus that reaches the panel after the pointer came
        # cancels the hover; a tick drawn since shows the panel has had it.
        wait_for(lambda: self.time_text() != shown, "the panel's next tick")

    def active_window(self):
        value = self.desktop.xprop_root("_NET_ACTIVE_WINDOW").rpartition("#")[2].strip()
        return int(value, 16) if value.startswith("0x") else None

    def time_text(self):
        """The pixels of the panel's time text."""
        xwd = subprocess.run(["xwd", "-id", str(self.panel.window), "-silent"],
                             env=self.desktop.env(), capture_output=True, check=True).stdout
        return subprocess.run(["convert", "xwd:-", "-crop", TIME_AREA, "+repage", "rgb:-"],
                              input=xwd, capture_output=True, check=True).stdout

    def tooltips(self):
        """The tooltip windows showing now, as (x, y, width, height)."""
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--classname", "orbiphon"],
                                 check=False).stdout.split()
        tips = []
        for window in found:
            try:
                if "_TYPE_TOOLTIP" in self.desktop.xprop(window, "_NET_WM_WINDOW_TYPE"):
                    tips.append(self.desktop.geometry(window))
            except subprocess.CalledProcessError:
                pass  # gone since the search: a tip is deleted once hidden
        return tips

    def point_at(self, spot):
        """Moves the pointer there in two steps, as a hand does: a jump into a
        window makes an enter event but no motion, and Qt waits for motion."""
        x, y = spot
        for step in ((x - 2, y), (x, y)):
            self.desktop.xdotool("mousemove", "--window", self.panel.window, *step)

    def test_time_and_meter_show_their_tips_beside_the_pointer(self):
        panel_x, panel_y, _, _ = self.desktop.geometry(self.panel.window)
        self.point_at(TIME)
        (date,) = wait_for(self.tooltips, "the time's tooltip")
        self.assertLess(abs(date[0] - (panel_x + TIME[0])), 40)
        self.assertLess(abs(date[1] - (panel_y + TIME[1])), 40)

        # Two lines, memory and swap, where the date takes one.
        self.point_at(METER)
        wait_for(lambda: [tip for tip in self.tooltips() if tip[3] > date[3] * 1.5],
                 "the meter's tooltip of two lines")

        self.point_at(FREE_SURFACE)
        wait_for(lambda: not self.tooltips(), "the tooltip to go")


if __name__ == "__main__":
    unittest.main()
