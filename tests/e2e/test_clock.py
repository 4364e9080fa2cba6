"""The panel's clock and meter under a real X server and window manager."""

import os
import subprocess
import unittest

from harness import DesktopTest, wait_for

LABEL = (6, 96, 144, 16)
METER = (6, 120, 145, 16)
PURPLE = "#800080"


def free_resources():
    """The smaller of available memory and free swap, in percent, as now."""
    figures = {}
    with open("/proc/meminfo") as meminfo:
        for line in meminfo:
            name, _, value = line.partition(":")
            figures[name] = int(value.split()[0])
    memory = figures["MemAvailable"] * 100 // figures["MemTotal"]
    swap = figures["SwapFree"] * 100 // figures["SwapTotal"] if figures["SwapTotal"] else 100
    return min(memory, swap)


class ClockTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.panel = self.desktop.start_panel()
        self.origin = self.desktop.geometry(self.panel.window)[:2]

    def pixels(self, area):
        """The colours of an area of the panel, row by row, as #RRGGBB."""
        x, y, width, height = area
        shot = os.path.join(self.desktop.root, "screen.png")
        self.desktop.screenshot(shot)
        text = subprocess.run(
            ["convert", shot, "-crop", f"{width}x{height}+{self.origin[0] + x}+{self.origin[1] + y}",
             "+repage", "txt:-"], capture_output=True, text=True, check=True).stdout
        return [line.split()[2][:7].upper() for line in text.splitlines()[1:]]

    def test_meter_shows_the_free_memory_figures(self):
        width = METER[2]

        def bar_matches():
            # The top row holds no digits; the figures move while we look.
            bar = self.pixels((METER[0], METER[1], width, 1)).count(PURPLE)
            now = free_resources()
            return bar in {width * percent // 100 for percent in (now - 1, now, now + 1)}

        wait_for(bar_matches, "the meter to show the free resources")

    def test_time_text_changes_every_second(self):
        first = self.pixels(LABEL)
        wait_for(lambda: self.pixels(LABEL) != first, "the time text to change")
        second = self.pixels(LABEL)
        wait_for(lambda: self.pixels(LABEL) != second, "the time text to change again")


if __name__ == "__main__":
    unittest.main()
