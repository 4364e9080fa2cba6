"""The panel in a Wayland-only session, without an X server: on Qt's Wayland
platform it keeps its size (a tiling compositor, sway, floats it; KWin offers
no resizing), shows its badge, time and meter, and ends with 0 when closed.
Under sway the test brings a pointer device of its own (headless sway has
none) and clicks; headless KWin gives it none, so clicks are not tried there."""

import os
import subprocess
import unittest

from harness import (CHECK_BOX_SPOT, DIALOG, DIALOG_CHECK_BOX, OK_BUTTON_SPOT, DesktopTest,
                     ServerLog, wait_for)
from wayland import KWinWithoutX, SwayWithoutX

SIZE = (156, 143)
DIALOG_SIZE = (267, 324)
FREE_SURFACE = (3, 3)
BADGE = (40, 10, 76, 80)
LABEL = (20, 96, 116, 16)
METER = (10, 122, 136, 14)


class WithoutXTests:
    def colours(self, window, area):
        """The distinct colours that the compositor shows in an area of a window."""
        left, top = self.desktop.client_area(window)[:2]
        x, y, width, height = area
        shot = os.path.join(self.desktop.runtime, "shot.png")
        self.desktop.screenshot(shot)
        pixels = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{left + x}+{top + y}",
                                 "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        return {pixels[i:i + 3] for i in range(0, len(pixels), 3)}

    def program_log(self):
        with open(os.path.join(self.desktop.root, "orbiphon.log"), errors="replace") as log:
            return log.read()

    def start_panel(self, **env):
        panel = self.desktop.start_panel(**env)
        wait_for(lambda: self.desktop.client_area(panel.window)[2:] == SIZE,
                 "the panel at its size", seen=lambda: self.desktop.client_area(panel.window))
        return panel

    def test_keeps_its_size_shows_itself_and_closes(self):
        panel = self.start_panel()
        self.assert_kept_at_its_size(panel)
        if self.desktop.gives_screenshots:
            # The badge's picture, the time's light digits on black, the meter's bar.
            wait_for(lambda: len(self.colours(panel.window, BADGE)) > 8, "the badge")
            wait_for(lambda: len(self.colours(panel.window, LABEL)) > 2, "the time")
            wait_for(lambda: len(self.colours(panel.window, METER)) > 1, "the meter")
        # The panel paints into shared memory: Qt's EGL client integration stays out.
        with open(f"/proc/{panel.process.pid}/maps") as maps:
            self.assertNotIn("wayland-graphics-integration-client", maps.read())
        self.assertEqual(self.desktop.close(panel), 0)
        # No warning: nothing asked of the compositor that it cannot do.
        self.assertEqual(self.program_log(), "")

    def test_x_server_gone_falls_back_to_wayland(self):
        panel = self.start_panel(DISPLAY=":4242")
        self.assertEqual(self.desktop.close(panel), 0)

    def test_stay_on_top_from_the_settings_file_starts_quietly(self):
        with open(os.path.join(self.desktop.config, "ORBIPHON.INI"), "w") as file:
            file.write("[Options]\nStayOnTop=1\n")
        panel = self.start_panel()
        self.assert_kept_at_its_size(panel)
        self.assertEqual(self.desktop.close(panel), 0)
        self.assertEqual(self.program_log(), "")


class SwayWithoutXTest(WithoutXTests, DesktopTest):
    desktop_class = SwayWithoutX
    sound = True

    def test_badge_plays_and_the_dialog_stores_keep_on_top(self):
        panel = self.start_panel()
        # Clicked once the badge shows on the composed screen: earlier clicks went nowhere.
        wait_for(lambda: len(self.colours(panel.window, BADGE)) > 8, "the badge")
        server = ServerLog(self.desktop)
        self.addCleanup(server.close)
        panel.click_badge()
        wait_for(server.new_sink_inputs, "the badge's sound on the null sink")

        self.desktop.click(panel.window, *FREE_SURFACE)
        dialog = wait_for(lambda: [node["id"] for node in self.desktop.nodes_of(panel.process)
                                   if node["name"] == DIALOG], "the dialog")[0]
        wait_for(lambda: self.desktop.client_area(dialog)[2:] == DIALOG_SIZE
                 and len(self.colours(dialog, DIALOG_CHECK_BOX)) > 1, "the dialog shown")
        self.desktop.click(dialog, *CHECK_BOX_SPOT)
        self.desktop.click(dialog, *OK_BUTTON_SPOT)
        wait_for(lambda: not self.desktop.node(dialog), "the dialog to close")
        with open(os.path.join(self.desktop.config, "ORBIPHON.INI")) as file:
            self.assertIn("StayOnTop=1", file.read())
        self.assertEqual(self.desktop.close(panel), 0)
        self.assertEqual(self.program_log(), "")

    def assert_kept_at_its_size(self, panel):
        node = self.desktop.node(panel.window)
        self.assertEqual(node["type"], "floating_con")
        self.assertEqual(node["app_id"], "org.example.Orbiphon")
        self.assertEqual(node["name"], "Orbiphon")

    def test_leaves_full_screen_for_its_place_and_size(self):
        panel = self.start_panel()
        place = self.desktop.client_area(panel.window)
        self.desktop.swaymsg(f"[con_id={panel.window}]", "fullscreen", "enable")
        wait_for(lambda: self.desktop.node(panel.window)["fullscreen_mode"] == 0
                 and self.desktop.client_area(panel.window) == place,
                 "the panel out of full screen, where it was",
                 seen=lambda: self.desktop.client_area(panel.window))
        self.assertEqual(self.desktop.close(panel), 0)


class KWinWithoutXTest(WithoutXTests, DesktopTest):
    desktop_class = KWinWithoutX

    def assert_kept_at_its_size(self, panel):
        resizable, maximizable = self.desktop.window_of(panel.window)[4:]
        self.assertEqual((resizable, maximizable), (False, False))


if __name__ == "__main__":
    unittest.main()
