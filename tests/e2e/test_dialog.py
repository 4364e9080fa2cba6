"""The options dialog, opened from the panel under a real window manager."""

import os
import subprocess
import unittest

from harness import DIALOG, DIALOG_CHECK_BOX, DesktopTest, ServerLog, wait_for

FREE_SURFACE = (3, 3)
GAP = (78, 116)  # the black gap between the time and the meter
OTHER_FREE_SURFACE = (150, 60)  # a click here right after one there is no double click
LABEL = (78, 104)
METER = (78, 128)
SCREEN = (1024, 768)


def light_share(desktop, window, area):
    """The share of near-white pixels in `area` (x, y, width, height) of what the
    screen shows of the window."""
    x, y, width, height = area
    xwd = subprocess.run(["xwd", "-id", str(window), "-silent"], env=desktop.env(),
                         capture_output=True, check=True, timeout=60).stdout
    grey = subprocess.run(["convert", "xwd:-", "-crop", f"{width}x{height}+{x}+{y}",
                           "-colorspace", "gray", "-depth", "8", "gray:-"],
                          input=xwd, capture_output=True, check=True).stdout
    return sum(1 for value in grey if value > 224) / len(grey)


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
        self.assertIn(f'"{DIALOG}"', self.desktop.xprop(dialog, "_NET_WM_ICON_NAME"))
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+v", "Return")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        self.assertIn("StayOnTop=1", self.settings())
        panel = self.desktop.wait_window("Orbiphon")
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.xprop(panel, "_NET_WM_STATE"),
                 "the panel to stay on top")
        self.assertIn('"Orbiphon"', self.desktop.xprop(panel, "_NET_WM_ICON_NAME"))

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

    def test_first_showing_is_centred_by_its_frame(self):
        dialog = self.open_dialog()
        left, right, top, bottom = self.desktop.frame_extents(dialog)
        _, _, width, height = self.desktop.geometry(dialog)
        outer = (width + left + right, height + top + bottom)
        centred = tuple((screen - size) // 2 for screen, size in zip(SCREEN, outer))
        wait_for(lambda: tuple(a - b for a, b in zip(self.desktop.geometry(dialog)[:2],
                                                      (left, top))) == centred,
                 f"the frame at {centred}")

    def test_minimized_dialog_comes_back_with_the_panel(self):
        dialog = self.open_dialog()
        self.desktop.xdotool("windowminimize", dialog)
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to be minimized")
        self.desktop.xdotool("windowactivate", self.panel.window)
        wait_for(lambda: self.desktop.windows(DIALOG) == [dialog], "the dialog to come back")
        wait_for(lambda: self.desktop.xdotool("getactivewindow").strip() == str(dialog),
                 "the dialog to have the focus")

    def test_double_click_on_the_panel_changes_nothing_in_the_dialog(self):
        dialog = self.open_dialog()
        x, y, _, _ = self.desktop.geometry(dialog)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        # The gap lies where the dialog will show its check box again.
        box_x, box_y = x + DIALOG_CHECK_BOX[0] + 6, y + DIALOG_CHECK_BOX[1] + 6
        self.desktop.xdotool("windowmove", "--sync", self.panel.window,
                             box_x - GAP[0], box_y - GAP[1])
        wait_for(lambda: self.desktop.geometry(self.panel.window)[:2]
                 == (box_x - GAP[0], box_y - GAP[1]), "the panel under the check box")

        self.desktop.xdotool("mousemove", box_x, box_y, "click", "--repeat", 2, "--delay", 80, 1)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        self.assertIn("StayOnTop=0", self.settings())

    def moved(self, dialog):
        x, y, _, _ = self.desktop.geometry(dialog)
        return x < 100 and y < 100


class OnTopPanelTest(DesktopTest):
    """The dialog and its error box in front of a panel that stays on top."""

    def test_dialog_and_its_error_box_stand_in_front_of_the_panel(self):
        settings = os.path.join(self.desktop.config, "ORBIPHON.INI")
        with open(settings, "w") as file:
            file.write("[Options]\nStayOnTop=0x1\n")  # confirming writes 1 instead
        panel = self.desktop.start_panel()
        self.desktop.frame_extents(panel.window)
        # Over the middle of the screen, where the dialog's check box will be.
        self.desktop.xdotool("windowmove", "--sync", panel.window, 400, 380)
        self.desktop.click(panel.window, *FREE_SURFACE)
        dialog = self.desktop.wait_window(DIALOG)
        wait_for(lambda: self.desktop.above(dialog, panel.window), "the dialog above the panel")
        self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.xprop(panel.window, "_NET_WM_STATE"))
        self.assertIn('"Orbiphon"', self.desktop.xprop(panel.window, "_NET_WM_ICON_NAME"))
        wait_for(lambda: light_share(self.desktop, dialog, DIALOG_CHECK_BOX) > 0.5,
                 "the check box's white box on the screen")

        os.chmod(settings, 0o444)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "Return")
        box = wait_for(lambda: [window for window in self.desktop.windows("Orbiphon")
                                if window != panel.window], "the error box")[0]
        wait_for(lambda: self.desktop.above(box, panel.window), "the error box above the panel")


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
