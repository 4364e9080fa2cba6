"""SIGTERM, SIGINT and SIGHUP end the panel the way its close box does: the
program winds down and exits with status 0 (under the sanitizers, also with no
leak), in the main loop, in the dialog's modal loop and while a sound plays."""

import os
import shutil
import signal
import subprocess
import unittest

from harness import DIALOG, ORBIPHON, TIMEOUT, DesktopTest, wait_for

BADGE = (78, 50)
FREE_SURFACE = (3, 3)
SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


class SignalTest(DesktopTest):
    sound = True

    def end_with(self, panel, number):
        panel.process.send_signal(number)
        self.assertEqual(panel.process.wait(timeout=TIMEOUT), 0)
        wait_for(lambda: not self.desktop.windows("Orbiphon"), "the panel to go")

    def test_each_signal_ends_the_panel(self):
        for number in SIGNALS:
            with self.subTest(signal=number.name):
                self.end_with(self.desktop.start_panel(), number)

    def test_ignored_signal_stays_ignored(self):
        # Started through nohup, a terminal's hang-up must not end the panel.
        wrapper = os.path.join(self.desktop.root, "nohup-orbiphon")
        with open(wrapper, "w") as script:
            script.write(f'#!/bin/sh\nexec nohup "{ORBIPHON}"\n')
        os.chmod(wrapper, 0o755)
        panel = self.desktop.start_panel(wrapper)
        panel.process.send_signal(signal.SIGHUP)
        # The event loop has run well after the signal once the dialog shows.
        self.desktop.click(panel.window, *FREE_SURFACE)
        self.desktop.wait_window(DIALOG)
        self.assertTrue(panel.alive())
        self.end_with(panel, signal.SIGTERM)

    def test_signal_ends_the_open_dialog_too(self):
        panel = self.desktop.start_panel()
        self.desktop.click(panel.window, *FREE_SURFACE)
        self.desktop.wait_window(DIALOG)
        self.end_with(panel, signal.SIGTERM)
        self.assertFalse(self.desktop.windows(DIALOG))
        self.assertFalse(os.path.exists(os.path.join(self.desktop.config, "ORBIPHON.INI")),
                         "ending wrote the settings")

    def test_signal_stops_the_playing_sound(self):
        folder = os.path.join(self.desktop.root, "program")
        os.makedirs(folder)
        program = shutil.copy(ORBIPHON, folder)
        tone = os.path.join(self.desktop.root, "tone.wav")
        subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", "-b", "16", tone,
                        "synth", "30", "sine", "440", "vol", "0.05"], check=True)
        with open(os.path.join(folder, "sounds.lst"), "w") as sound_list:
            sound_list.write(tone + "\n")
        panel = self.desktop.start_panel(program)
        self.desktop.click(panel.window, *BADGE)
        wait_for(lambda: any(stream.get("media.name") == tone
                             for stream in self.desktop.sink_inputs()), "the tone to play")
        self.end_with(panel, signal.SIGINT)
        wait_for(lambda: not self.desktop.sink_inputs(), "the tone to stop")


if __name__ == "__main__":
    unittest.main()
