"""The panel at work for a long simulated time under a real X server and sound
server, in AddressSanitizer's and LeakSanitizer's watch (see SoakPanel.cpp)."""

import os
import shutil
import subprocess
import unittest

from harness import DesktopTest, ServerLog, make_tone

SOAK_PANEL = os.environ.get("SOAK_PANEL", "")


class SoakTest(DesktopTest):
    sound = True

    def test_panel_neither_leaks_nor_grows(self):
        if not SOAK_PANEL:
            self.skipTest("SOAK_PANEL names no program")
        folder = os.path.join(self.desktop.root, "program")
        os.makedirs(folder)
        program = shutil.copy(SOAK_PANEL, folder)
        tone = os.path.join(self.desktop.root, "tone.wav")
        make_tone(tone, seconds=0.2)
        with open(os.path.join(folder, "sounds.lst"), "wb") as list_file:
            list_file.write(b"\r\n".join([b"bell", b"dialog-information", b"SystemExclamation",
                                          tone.encode(), b"no such sound", b"/no/such/file.wav",
                                          b""]))
        log = ServerLog(self.desktop)
        self.addCleanup(log.close)
        # A small quarantine of freed memory, so that it fills in the warm-up and
        # the figures at the end are the program's own.
        sanitizer = os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=8"
        soak = subprocess.run([program], env=self.desktop.env(QT_QPA_PLATFORM="xcb",
                                                              ASAN_OPTIONS=sanitizer),
                              cwd=folder, capture_output=True, text=True, timeout=280)
        report = [line for line in soak.stdout.splitlines() if "QINFO" in line or "FAIL" in line]
        print("\n".join(report))
        self.assertEqual(soak.returncode, 0, soak.stdout + soak.stderr)
        log.sync()
        print(f"{len(log.new_sink_inputs())} sounds reached the sound server")
        self.assertTrue(log.new_sink_inputs())


if __name__ == "__main__":
    unittest.main()
