"""What a click does, an assistive tool does over a real AT-SPI bus: the badge
plays a sound, the panel opens the settings, each through the message loop as a
click runs its handler."""

import json
import os
import shutil
import subprocess
import unittest

from harness import DIALOG, ORBIPHON, DesktopTest, ServerLog, make_tone, wait_for

# Debian's own interpreter, which python3-gi serves.
PYTHON = "/usr/bin/python3"
CLIENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_client.py")
# A call that waited for its handler would wait for the dialog to close.
AT_ONCE = 2.0


class AccessibleActionsTest(DesktopTest):
    sound = True

    def setUp(self):
        super().setUp()
        self.desktop.start_accessibility_bus()
        self.folder = os.path.join(self.desktop.root, "program")
        os.makedirs(self.folder)
        self.program = shutil.copy(ORBIPHON, self.folder)
        tone = os.path.join(self.desktop.root, "tone.wav")
        make_tone(tone)
        self.list_file = os.path.join(self.folder, "sounds.lst")
        with open(self.list_file, "w") as list_file:
            list_file.write(tone + "\n")
        self.log = ServerLog(self.desktop)
        self.addCleanup(self.log.close)
        self.panel = self.desktop.start_panel(self.program, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        wait_for(lambda: self.ask("panel"), "the panel on the accessibility bus")

    def ask(self, target, *args):
        """What the client reports of the target, None while the panel is not
        registered yet."""
        done = subprocess.run([PYTHON, CLIENT, target, *args],
                              env=self.desktop.env(), capture_output=True, text=True, timeout=60)
        if done.returncode == 3:
            return None
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def act(self, target):
        """Does the target's first action; the call returns at once."""
        report = self.ask(target, "--do", "0")
        self.assertTrue(report["done"])
        self.assertLess(report["seconds"], AT_ONCE)

    def test_actions_are_named_as_the_program_speaks(self):
        for target, name in (("badge", "Sound abspielen"), ("panel", "Einstellungen öffnen")):
            with self.subTest(target):
                report = self.ask(target)
                # The standard name that tools look for; what it does in the description.
                self.assertEqual(report["actions"][0], ["Press", name])

    def test_fixed_panel_is_not_resizable(self):
        self.assertNotIn("resizable", self.ask("panel")["states"])

    def test_badge_action_plays_a_sound(self):
        self.act("badge")
        wait_for(self.log.new_sink_inputs, "the badge's sound")
        self.assertTrue(self.panel.alive())

    def test_panel_action_opens_the_settings_and_returns_at_once(self):
        self.act("panel")
        dialog = self.desktop.wait_window(DIALOG)
        # While the dialog is open the panel's actions go nowhere, as its clicks do.
        self.act("badge")
        self.act("panel")
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        # Actions run in the order they came: once this one's sound plays, the
        # badge's action while the dialog was open has played nothing.
        self.act("badge")
        wait_for(self.log.new_sink_inputs, "the badge's sound")
        self.assertEqual(len(self.log.new_sink_inputs()), 1)
        self.assertEqual(self.desktop.windows(DIALOG), [])

    def test_handler_error_shows_the_box(self):
        os.remove(self.list_file)
        self.act("badge")
        box = wait_for(lambda: [window for window in self.desktop.windows("Orbiphon")
                                if window != self.panel.window], "the error box")[0]
        self.desktop.xdotool("windowactivate", "--sync", box)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: self.desktop.windows("Orbiphon") == [self.panel.window],
                 "the error box to close")
        self.assertTrue(self.panel.alive())


if __name__ == "__main__":
    unittest.main()
