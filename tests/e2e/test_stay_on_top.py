"""The panel's start-up style follows the settings file, under a real window
manager: on top of an active window of another program, or stacked normally."""

import os
import subprocess
import unittest

from harness import DesktopTest, wait_for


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

if __name__ == "__main__":
    unittest.main()
