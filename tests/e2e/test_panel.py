"""The panel under a real X server and window manager."""

import unittest

import wm_request
from harness import DesktopTest, wait_for

DIALOG = "Orbiphon [Console]"
PLACE = (300, 200)
MAXIMIZE_BUTTON = (130, -10)  # on openbox's title bar, from the client's corner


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

    def maximize_is_undone_in_place(self, maximize):
        panel = self.desktop.start_panel()
        self.desktop.frame_extents(panel.window)
        self.desktop.xdotool("windowmove", "--sync", panel.window, *PLACE)
        wait_for(lambda: self.desktop.geometry(panel.window) == (*PLACE, 156, 143),
                 "the panel moved")
        states = self.desktop.spy(panel.window, "_NET_WM_STATE")
        maximize(panel.window)

        def maximized_then_restored():
            seen = states()
            first = next((i for i, line in enumerate(seen) if "MAXIMIZED" in line), None)
            return first is not None and any("MAXIMIZED" not in line for line in seen[first:])
        wait_for(maximized_then_restored, "the maximized state to come and go")
        wait_for(lambda: self.desktop.geometry(panel.window) == (*PLACE, 156, 143),
                 "the panel at its place and size")
        # Once the panel has answered a click, it has sent all it had to send.
        self.desktop.click(panel.window, 3, 3)
        self.desktop.wait_window(DIALOG)
        self.assertEqual(self.desktop.geometry(panel.window), (*PLACE, 156, 143))

    def test_maximize_by_title_double_click_is_undone_in_place(self):
        def double_click_title(window):
            x, y, _, _ = self.desktop.geometry(window)
            self.desktop.xdotool("mousemove", x + 20, y - 8,
                                 "click", "--repeat", 2, "--delay", 80, 1)
        self.maximize_is_undone_in_place(double_click_title)

    def test_maximize_by_button_is_undone_in_place(self):
        def click_button(window):
            x, y, _, _ = self.desktop.geometry(window)
            self.desktop.xdotool("mousemove", x + MAXIMIZE_BUTTON[0], y + MAXIMIZE_BUTTON[1],
                                 "click", 1)
        self.maximize_is_undone_in_place(click_button)

    def test_maximize_by_request_is_undone_in_place(self):
        self.maximize_is_undone_in_place(lambda window: wm_request.add_states(
            self.desktop.display, window, "_NET_WM_STATE_MAXIMIZED_VERT",
            "_NET_WM_STATE_MAXIMIZED_HORZ"))

    def test_close_through_window_manager_exits_zero(self):
        panel = self.desktop.start_panel()
        self.assertEqual(panel.close(), 0)


if __name__ == "__main__":
    unittest.main()
