"""The dialog on two monitors side by side, under Xorg's dummy driver and
openbox: its first showing is centred on the panel's monitor by its frame, under
the other window managers too."""

import os
import unittest

from harness import DIALOG, MONITORS, DesktopTest, TwoMonitorDesktop, wait_for
from test_window_managers import WINDOW_MANAGERS, WindowManagerDesktop

# Two corners of the panel's free surface: a click on one right after one on
# the other makes no double click.
FREE_CORNERS = ((3, 3), (150, 3))


def centred(monitor, outer):
    """Where the frame of `outer` size goes, centred on `monitor`."""
    x, y, width, height = MONITORS[monitor]
    return (x + max(0, (width - outer[0]) // 2), y + max(0, (height - outer[1]) // 2))


def near(place, wanted, step):
    return all(abs(a - b) < step for a, b in zip(place, wanted))


class TwoMonitorWindowManagerDesktop(WindowManagerDesktop, TwoMonitorDesktop):
    pass


@unittest.skipUnless(os.geteuid() == 0, "Xorg's dummy screen runs as root")
class MonitorsTest(DesktopTest):
    desktop_class = TwoMonitorDesktop

    def open_dialog(self, panel, corner):
        self.desktop.click(panel.window, *corner)
        return self.desktop.wait_window(DIALOG)

    def close_dialog(self, dialog):
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def frame_at(self, dialog):
        left, _, top, _ = self.desktop.frame_extents(dialog)
        x, y, _, _ = self.desktop.geometry(dialog)
        return (x - left, y - top)

    def outer_size(self, dialog):
        left, right, top, bottom = self.desktop.frame_extents(dialog)
        _, _, width, height = self.desktop.geometry(dialog)
        return (width + left + right, height + top + bottom)

    def move_panel(self, panel, place):
        self.desktop.xdotool("windowmove", "--sync", panel.window, *place)
        wait_for(lambda: self.desktop.geometry(panel.window)[:2] == place, "the panel moved")

    def test_first_showing_on_the_panels_monitor_later_ones_where_closed(self):
        # (row, scales per monitor, the panel's place, the monitor it is on)
        for row, scales, place, monitor in [
            ("second monitor", None, (1700, 400), "DUMMY1"),
            ("first monitor", None, (100, 600), "DUMMY0"),
            ("second monitor at scale 2", "DUMMY0=1;DUMMY1=2", (1700, 400), "DUMMY1"),
        ]:
            with self.subTest(row):
                env = {"QT_SCREEN_SCALE_FACTORS": scales} if scales else {}
                panel = self.desktop.start_panel(**env)
                self.desktop.frame_extents(panel.window)
                self.move_panel(panel, place)
                dialog = self.open_dialog(panel, FREE_CORNERS[0])
                # At scale 2 Qt places windows in steps of two device pixels.
                step = 2 if scales else 1
                # The size read anew each time: the dialog is made on the first
                # monitor, at its scale, before it moves.
                wait_for(lambda: near(self.frame_at(dialog),
                                      centred(monitor, self.outer_size(dialog)), step),
                         f"the dialog's frame centred on {monitor}",
                         seen=lambda: (self.frame_at(dialog), self.outer_size(dialog)))
                first = self.frame_at(dialog)
                self.close_dialog(dialog)
                # Later showings: where it was closed, wherever the panel is.
                self.move_panel(panel, ((place[0] + 1280) % 2560, place[1]))
                dialog = self.open_dialog(panel, FREE_CORNERS[1])
                wait_for(lambda: self.frame_at(dialog) == first, "the dialog where it was closed")
                self.close_dialog(dialog)
                self.assertEqual(panel.close(), 0)

    def test_first_showing_centred_under_each_window_manager(self):
        for name, command, _ in WINDOW_MANAGERS:
            with TwoMonitorWindowManagerDesktop(command) as desktop:
                self.desktop = desktop
                for place, monitor in (((1700, 400), "DUMMY1"), ((100, 600), "DUMMY0")):
                    with self.subTest(window_manager=name, monitor=monitor):
                        panel = desktop.start_panel()
                        self.move_panel(panel, place)
                        dialog = self.open_dialog(panel, FREE_CORNERS[0])
                        wait_for(lambda: self.outer_centred(dialog, monitor),
                                 f"the dialog's frame centred on {monitor}",
                                 seen=lambda: desktop.outer_geometry(dialog))
                        desktop.run(["wmctrl", "-i", "-c", str(dialog)])
                        wait_for(lambda: not desktop.windows(DIALOG), "the dialog to close")
                        desktop.run(["wmctrl", "-i", "-c", str(panel.window)])
                        self.assertEqual(panel.process.wait(timeout=30), 0)

    def outer_centred(self, dialog, monitor):
        x, y, width, height = self.desktop.outer_geometry(dialog)
        return (x, y) == centred(monitor, (width, height))

    def test_panel_back_on_screen_when_its_monitor_goes(self):
        for name, command, _ in WINDOW_MANAGERS:
            if name not in ("openbox", "xfwm4"):
                continue
            with self.subTest(window_manager=name), \
                    TwoMonitorWindowManagerDesktop(command) as desktop:
                self.desktop = desktop
                panel = desktop.start_panel()
                # 24 of its columns on the first monitor, the rest on the second.
                self.move_panel(panel, (1256, 400))
                before = desktop.outer_geometry(panel.window)
                desktop.set_second_monitor(False)
                left, _, width, _ = MONITORS["DUMMY0"]
                # The nearest place fully on the first monitor: at its right edge.
                wait_for(lambda: desktop.outer_geometry(panel.window)
                         == (left + width - before[2], *before[1:]),
                         "the panel at the first monitor's right edge",
                         seen=lambda: desktop.outer_geometry(panel.window))
                back = desktop.outer_geometry(panel.window)
                desktop.set_second_monitor(True)
                # Once the panel has answered a click, it has seen the monitor come back.
                self.close_dialog(self.open_dialog(panel, FREE_CORNERS[0]))
                self.assertEqual(desktop.outer_geometry(panel.window), back)
                self.assertEqual(panel.close(), 0)

    def test_dialog_left_on_a_removed_monitor_opens_centred_on_the_panels(self):
        panel = self.desktop.start_panel()
        self.desktop.frame_extents(panel.window)
        dialog = self.open_dialog(panel, FREE_CORNERS[0])
        self.desktop.xdotool("windowmove", "--sync", dialog, 1800, 300)
        wait_for(lambda: self.desktop.geometry(dialog)[0] >= 1800, "the dialog on DUMMY1")
        self.close_dialog(dialog)
        self.desktop.set_second_monitor(False)
        dialog = self.open_dialog(panel, FREE_CORNERS[1])
        wait_for(lambda: self.frame_at(dialog) == centred("DUMMY0", self.outer_size(dialog)),
                 "the dialog's frame centred on DUMMY0")
        self.close_dialog(dialog)
        self.assertEqual(panel.close(), 0)

    def test_error_box_on_the_panels_monitor(self):
        settings = os.path.join(self.desktop.config, "ORBIPHON.INI")
        with open(settings, "w") as file:
            file.write("[Options]\nStayOnTop=0x0\n")  # confirming writes 0 instead
        os.chmod(settings, 0o444)
        panel = self.desktop.start_panel()
        self.desktop.frame_extents(panel.window)
        self.move_panel(panel, (1700, 400))
        dialog = self.open_dialog(panel, FREE_CORNERS[0])
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "Return")
        box = wait_for(lambda: [window for window in self.desktop.windows("Orbiphon")
                                if window != panel.window], "the error box")[0]
        x, _, width, _ = self.desktop.geometry(box)
        left, _, monitor_width, _ = MONITORS["DUMMY1"]
        self.assertTrue(left <= x + width // 2 < left + monitor_width, (x, width))


if __name__ == "__main__":
    unittest.main()
