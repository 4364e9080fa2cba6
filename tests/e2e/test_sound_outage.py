"""The sound server goes away while the panel runs and comes back."""

import os
import shutil
import unittest

from harness import DIALOG, ORBIPHON, DesktopTest, ServerLog, wait_for

FREE_SURFACE = (3, 3)


class SoundOutageTest(DesktopTest):
    sound = True

    def test_clicks_go_on_through_an_outage(self):
        folder = os.path.join(self.desktop.root, "program")
        os.makedirs(folder)
        program = shutil.copy(ORBIPHON, folder)
        with open(os.path.join(folder, "sounds.lst"), "wb") as list_file:
            list_file.write(b"bell\r\n")
        log = ServerLog(self.desktop)
        panel = self.desktop.start_panel(program)
        panel.click_badge()
        wait_for(log.new_sink_inputs, "the sound of the first click")
        log.close()

        self.desktop.stop_sound_server()
        for _ in range(3):
            panel.click_badge()
        # The panel handles its input in order: the dialog opening shows that
        # it has taken the clicks and still answers.
        self.desktop.click(panel.window, *FREE_SURFACE)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(lambda: self.desktop.windows("Orbiphon") == [panel.window],
                 "the dialog to close, and no error box")

        self.desktop.start_sound_server()
        log = ServerLog(self.desktop)
        self.addCleanup(log.close)
        self.assertEqual(log.new_sink_inputs(), [], "clicks of the outage played later")
        panel.click_badge()
        wait_for(log.new_sink_inputs, "the sound of a click after the outage")
        self.assertEqual(panel.close(), 0)
        log.sync()
        self.assertEqual(len(log.new_sink_inputs()), 1)


if __name__ == "__main__":
    unittest.main()
