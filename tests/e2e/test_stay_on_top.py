"""The panel's start-up style follows the settings file, under a real window
manager: on top of an active window of another program, or stacked normally."""

import itertools
import os
import subprocess
import unittest

from harness import DIALOG, DesktopTest, wait_for

PLACE = (301, 203)
# Two corners of the panel's free surface: a click on one right after one on
# the other makes no double click.
FREE_CORNERS = ((3, 3), (150, 3))
# (row, scale, states the user gives the panel through the window manager)
SWITCHES = [
    ("below others", "1", "skip_taskbar,below"),
    ("scale 1.75", "1.75", "skip_taskbar,skip_pager"),
]


class StayOnTopTest(DesktopTest):
    def settings_file(self):
        return os.path.join(self.desktop.config, "ORBIPHON.INI")

    def store(self, contents):
        with open(self.settings_file(), "wb") as file:
            file.write(contents)

    def stored(self):
        try:
            with open(self.settings_file(), "rb") as file:
                return file.read()
        except FileNotFoundError:
            return None

    def state(self, window):
        return self.desktop.xprop(window, "_NET_WM_STATE")

    def start_panel(self):
        panel = self.desktop.start_panel()
        # openbox has taken the window in once it has told the frame size.
        self.desktop.frame_extents(panel.window)
        return panel

    def activate_window_over(self, panel):
        """Starts another program's window over the panel and makes it active."""
        x, y, _, _ = self.desktop.geometry(panel.window)
        other = subprocess.Popen(["xlogo", "-geometry", f"300x300+{max(x - 20, 0)}+{max(y - 40, 0)}"],
                                 env=self.desktop.env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.terminate)
        window = self.desktop.wait_window("xlogo")
        self.desktop.xdotool("windowactivate", "--sync", window)
        wait_for(lambda: self.desktop.xdotool("getactivewindow").strip() == str(window),
                 "the other window to become active")
        wait_for(lambda: window in self.desktop.stacking(),
                 "the other window in the stacking order")
        return window

    def test_stay_on_top_0x1_keeps_panel_above_an_active_window(self):
        contents = b"; mine\r\n[Options]\r\nStayOnTop=0x1\r\n"
        self.store(contents)
        panel = self.start_panel()
        self.assertIn("_NET_WM_STATE_ABOVE", self.state(panel.window))

        other = self.activate_window_over(panel)
        wait_for(lambda: self.desktop.above(panel.window, other),
                 "the panel above the active window")

        self.assertEqual(panel.close(), 0)
        self.assertEqual(self.stored(), contents)

    def starts_normally_and_writes_nothing(self, contents):
        if contents is not None:
            self.store(contents)
        panel = self.start_panel()
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.state(panel.window))

        other = self.activate_window_over(panel)
        wait_for(lambda: self.desktop.above(other, panel.window),
                 "the active window above the panel")

        self.assertEqual(panel.close(), 0)
        self.assertEqual(self.stored(), contents)
        self.assertEqual(os.listdir(self.desktop.config), [] if contents is None else ["ORBIPHON.INI"])

    def test_stay_on_top_on_starts_normally(self):
        self.starts_normally_and_writes_nothing(b"[Options]\nStayOnTop=on\n")

    def test_without_file_starts_normally(self):
        self.starts_normally_and_writes_nothing(None)

    def states_with_above(self, window, above):
        """The window's states once "above" is among them or not, as asked."""
        states = self.state(window)
        return states if ("_NET_WM_STATE_ABOVE" in states) == above else None

    def on_second_desktop(self, window):
        """The window's desktop as xprop shows it, once it is the second one."""
        shown = self.desktop.xprop(window, "_NET_WM_DESKTOP")
        return shown if shown.strip().endswith("= 1") else None

    def wmctrl(self, *args):
        self.desktop.run(["wmctrl", *args])

    def toggle_stay_on_top(self, panel, corner):
        """Checks or clears the dialog's box and confirms."""
        self.desktop.click(panel.window, *corner)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+v", "Return")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def test_toggling_keeps_the_place_and_the_window_managers_states(self):
        for row, scale, states in SWITCHES:
            with self.subTest(row):
                panel = self.desktop.start_panel(QT_SCALE_FACTOR=scale)
                self.desktop.frame_extents(panel.window)
                window = f"{panel.window:#x}"
                self.desktop.xdotool("windowmove", "--sync", panel.window, *PLACE)
                size = wait_for(lambda: self.desktop.geometry(panel.window)[:2] == PLACE
                                and self.desktop.geometry(panel.window)[2:], "the panel moved")
                # On the second desktop, and that one shown.
                self.wmctrl("-n", "2")
                self.wmctrl("-i", "-r", window, "-t", "1")
                self.wmctrl("-s", "1")
                self.wmctrl("-i", "-r", window, "-b", "add," + states)
                given = {"_NET_WM_STATE_" + state.upper() for state in states.split(",")}
                wait_for(lambda: all(state in self.state(panel.window) for state in given),
                         "the states given")
                on_desktop = wait_for(lambda: self.on_second_desktop(panel.window),
                                      "the panel on the second desktop")
                for on_top, corner in zip((True, False, True, False), itertools.cycle(FREE_CORNERS)):
                    self.toggle_stay_on_top(panel, corner)
                    # The same window, switched in place.
                    self.assertEqual(self.desktop.windows("Orbiphon"), [panel.window])
                    wait_for(lambda: self.desktop.geometry(panel.window) == (*PLACE, *size),
                             f"the panel at {PLACE}, {size}",
                             seen=lambda: (panel.window, self.desktop.geometry(panel.window),
                                           self.desktop.windows("Orbiphon")))
                    shown = wait_for(lambda: self.states_with_above(panel.window, on_top),
                                     "the panel's states")
                    self.assertEqual("_NET_WM_STATE_ABOVE" in shown, on_top)
                    self.assertNotIn("_NET_WM_STATE_BELOW", shown)
                    for state in given - {"_NET_WM_STATE_BELOW"}:
                        self.assertIn(state, shown)
                    self.assertEqual(self.desktop.xprop(panel.window, "_NET_WM_DESKTOP"),
                                     on_desktop)
                self.assertEqual(panel.close(), 0)
                os.remove(self.settings_file())


if __name__ == "__main__":
    unittest.main()
