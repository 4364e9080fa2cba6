"""The panel under a real X server and window manager."""

import unittest

from harness import DesktopTest, wait_for


class PanelTest(DesktopTest):
    def test_window_title_size_and_frame(self):
        panel = self.desktop.start_panel()
        self.assertIn('"Orbiphon"', self.desktop.xprop(panel.window, "_NET_WM_NAME"))
        self.assertIn('"Orbiphon"', self.desktop.xprop(panel.window, "_NET_WM_ICON_NAME"))
        wait_for(lambda: self.desktop.geometry(panel.window)[2:] == (156, 143), "the panel's size")
        # Motif hints: functions are resize, move, minimize, close; no maximize.
        hints = self.desktop.xprop(panel.window, "_MOTIF_WM_HINTS").split("=")[1].split(",")
        functions = int(hints[1], 16)
        self.assertTrue(functions & 0x08, "minimize offered")
        self.assertFalse(functions & 0x10, "maximize offered")

    def test_size_snaps_back(self):
        panel = self.desktop.start_panel()
        self.desktop.xdotool("windowsize", panel.window, 300, 250)
        wait_for(lambda: self.desktop.geometry(panel.window)[2:] == (156, 143),
                 "the panel to take back its size")

    def test_maximize_is_undone(self):
        panel = self.desktop.start_panel()
        states = self.desktop.spy(panel.window, "_NET_WM_STATE")
        x, y, _, _ = self.desktop.geometry(panel.window)
        # openbox maximizes on a double click on the title bar.
        self.desktop.xdotool("mousemove", x + 20, y - 8, "click", "--repeat", 2, "--delay", 80, 1)

        def maximized_then_restored():
            seen = states()
            first = next((i for i, line in enumerate(seen) if "MAXIMIZED" in line), None)
            return first is not None and any("MAXIMIZED" not in line for line in seen[first:])
        wait_for(maximized_then_restored, "the maximized state to come and go")
        wait_for(lambda: self.desktop.geometry(panel.window)[2:] == (156, 143),
                 "the panel's own size")

    def test_close_through_window_manager_exits_zero(self):
        panel = self.desktop.start_panel()
        self.assertEqual(panel.close(), 0)


if __name__ == "__main__":
    unittest.main()
