"""The panel's clock and meter under a real X server and window manager."""

import os
import subprocess
import unittest

from harness import ORBIPHON, DesktopTest, wait_for

LABEL = (6, 96, 144, 16)
METER = (6, 120, 145, 16)
PURPLE = "#800080"


# Memory figures the panel reads in place of the kernel's, and the bar they give:
# the smaller of available memory and free swap, of the meter's 145 pixels.
FIGURES = (
    ("MemTotal: 1000 kB\nMemAvailable: 370 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n", 53),
    ("MemTotal: 1000 kB\nMemAvailable: 1000 kB\nSwapTotal: 2000 kB\nSwapFree: 1990 kB\n", 143),
)


class ClockTest(DesktopTest):
    def setUp(self):
        super().setUp()
        # The program sees this file as /proc/meminfo, in a mount namespace of
        # its own (with a user namespace for a user who is not root).
        self.figures = os.path.join(self.desktop.root, "meminfo")
        self.show_figures(FIGURES[0][0])
        namespace = "--mount" if os.geteuid() == 0 else "--user --map-root-user --mount"
        wrapper = os.path.join(self.desktop.root, "orbiphon-with-figures")
        with open(wrapper, "w") as script:
            script.write(f"#!/bin/sh\nexec unshare {namespace} sh -c "
                         f"'mount --bind \"$0\" /proc/meminfo && exec \"$1\"' "
                         f"\"{self.figures}\" \"{ORBIPHON}\"\n")
        os.chmod(wrapper, 0o755)
        self.panel = self.desktop.start_panel(wrapper)
        self.origin = self.desktop.geometry(self.panel.window)[:2]

    def show_figures(self, text):
        # Written in place, as the kernel's file stays the same file.
        with open(self.figures, "w") as figures:
            figures.write(text)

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
        for text, bar in FIGURES:
            with self.subTest(bar=bar):
                self.show_figures(text)
                # The top row holds no digits.
                wait_for(lambda: self.pixels((METER[0], METER[1], METER[2], 1)).count(PURPLE) == bar,
                         f"the meter's bar to be {bar} pixels wide")

    def test_time_text_changes_every_second(self):
        first = self.pixels(LABEL)
        wait_for(lambda: self.pixels(LABEL) != first, "the time text to change")
        second = self.pixels(LABEL)
        wait_for(lambda: self.pixels(LABEL) != second, "the time text to change again")


if __name__ == "__main__":
    unittest.main()
