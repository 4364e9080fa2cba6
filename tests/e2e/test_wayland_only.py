"""The panel in a Wayland-only session, without an X server: on Qt's Wayland
platform it floats at its size under a tiling compositor (sway), shows its
badge, time and meter, and ends with 0 when closed. Headless sway has no
pointer device, so clicks are not tried here."""

import os
import subprocess
import unittest

from harness import DesktopTest, wait_for
from wayland import SwayWithoutX

SIZE = (156, 143)
BADGE = (40, 10, 76, 80)
LABEL = (20, 96, 116, 16)
METER = (10, 122, 136, 14)


class SwayWithoutXTest(DesktopTest):
    desktop_class = SwayWithoutX

    def colours(self, panel, area):
        """The distinct colours that sway shows in an area of the panel."""
        left, top = self.desktop.client_area(panel.window)[:2]
        x, y, width, height = area
        shot = os.path.join(self.desktop.runtime, "shot.png")
        self.desktop.screenshot(shot, (left + x, top + y, width, height))
        pixels = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True,
                                check=True).stdout
        return {pixels[i:i + 3] for i in range(0, len(pixels), 3)}

    def test_floats_at_its_size_shows_itself_and_closes(self):
        panel = self.desktop.start_panel()
        node = self.desktop.node(panel.window)
        self.assertEqual(node["type"], "floating_con")
        self.assertEqual(node["app_id"], "org.example.Orbiphon")
        self.assertEqual(node["name"], "Orbiphon")
        wait_for(lambda: self.desktop.client_area(panel.window)[2:] == SIZE,
                 "the panel at its size")
        # The badge's picture, the time's light digits on black, the meter's bar.
        wait_for(lambda: len(self.colours(panel, BADGE)) > 8, "the badge")
        wait_for(lambda: len(self.colours(panel, LABEL)) > 2, "the time")
        wait_for(lambda: len(self.colours(panel, METER)) > 1, "the meter")
        self.assertEqual(self.desktop.close(panel), 0)
        # No warning: nothing asked of the compositor that it cannot do.
        self.assertEqual(self.desktop_log(), "")

    def desktop_log(self):
        with open(os.path.join(self.desktop.root, "orbiphon.log"), errors="replace") as log:
            return log.read()

    def test_x_server_gone_falls_back_to_wayland(self):
        panel = self.desktop.start_panel(DISPLAY=":4242")
        self.assertEqual(self.desktop.close(panel), 0)

    def test_stay_on_top_from_the_settings_file_starts_quietly(self):
        with open(os.path.join(self.desktop.config, "ORBIPHON.INI"), "w") as file:
            file.write("[Options]\nStayOnTop=1\n")
        panel = self.desktop.start_panel()
        self.assertEqual(self.desktop.node(panel.window)["type"], "floating_con")
        self.assertEqual(self.desktop.close(panel), 0)
        self.assertEqual(self.desktop_log(), "")


if __name__ == "__main__":
    unittest.main()
