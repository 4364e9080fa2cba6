"""The options dialog, opened from the panel under a real window manager."""

import os
import unittest

from harness import DesktopTest, ServerLog, wait_for

DIALOG = "Orbiphon [Console]"
FREE_SURFACE = (3, 3)
OTHER_FREE_SURFACE = (150, 60)  # a click here right after one there is no double click
LABEL = (78, 104)
METER = (78, 128)


class DialogTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.panel = self.desktop.start_panel()

    def open_dialog(self, at=FREE_SURFACE):
        self.desktop.click(self.panel.window, *at)
        return self.desktop.wait_window(DIALOG)

    def settings(self):
        path = os.path.join(self.desktop.config, "ORBIPHON.INI")
        return open(path).read() if os.path.exists(path) else ""

    def test_check_and_confirm_puts_the_panel_on_top(self):
        dialog = self.open_dialog()
        self.assertIn(f'"{DIALOG}"', self.desktop.xprop(dialog, "_NET_WM_NAME"))
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+v", "Return")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        self.assertIn("StayOnTop=1", self.settings())
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.xprop(
            self.desktop.wait_window("Orbiphon"), "_NET_WM_STATE"), "the panel to stay on top")

    def test_reopens_where_it_was_left(self):
        dialog = self.open_dialog()
        self.desktop.xdotool("windowmove", dialog, 40, 50)
        wait_for(lambda: self.desktop.geometry(dialog)[:2] != (0, 0)
                 and self.moved(dialog), "the dialog to move")
        moved = self.desktop.geometry(dialog)[:2]
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        self.assertEqual(self.settings(), "", "closing through the frame writes nothing")

        dialog = self.open_dialog(OTHER_FREE_SURFACE)
        wait_for(lambda: self.desktop.geometry(dialog)[:2] == moved, "the dialog at its old place")

    def test_first_showing_is_centred(self):
        dialog = self.open_dialog()
        screen_width, screen_height = 1024, 768
        x, y, width, height = self.desktop.geometry(dialog)
        # Client area centred within the frame's few pixels.
        self.assertLessEqual(abs(x + width // 2 - screen_width // 2), 4)
        self.assertLessEqual(abs(y + height // 2 - screen_height // 2), 16)

    def moved(self, dialog):
        x, y, _, _ = self.desktop.geometry(dialog)
        return x < 100 and y < 100


class ClicksBesideTheSurfaceTest(DesktopTest):
    sound = True

    def test_label_and_meter_open_nothing(self):
        panel = self.desktop.start_panel()
        server = ServerLog(self.desktop)
        self.addCleanup(server.close)
        self.desktop.click(panel.window, *LABEL)
        self.desktop.click(panel.window, *METER)
        # The panel handles its clicks in order, and a dialog would take its input:
        # once the badge's sound starts, the two clicks before it opened nothing.
        panel.click_badge()
        wait_for(server.new_sink_inputs, "the badge's sound")
        self.assertEqual(self.desktop.windows(DIALOG), [])


if __name__ == "__main__":
    unittest.main()
