"""A user with no home folder at all (no HOME, no entry in the password
database, no XDG_CONFIG_HOME): confirming the dialog shows the write error box
and writes nothing, and the panel keeps running."""

import os
import pwd
import signal
import subprocess
import tempfile
import unittest

from harness import DIALOG, TIMEOUT, DesktopTest, wait_for

FREE_SURFACE = (3, 3)


def user_without_entry():
    uid = 4242
    while True:
        try:
            pwd.getpwuid(uid)
        except KeyError:
            return uid
        uid += 1


class NoHomeTest(DesktopTest):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("becoming a user without a password entry needs root")
        super().setUp()
        uid = user_without_entry()
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=self.desktop.root)
        os.chown(runtime, uid, uid)
        program = self.desktop.program_for_others()
        env = self.desktop.env(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
        del env["HOME"], env["XDG_CONFIG_HOME"]
        self.process = subprocess.Popen(
            ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", program],
            env=env, cwd="/", stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(self.process.wait, timeout=TIMEOUT)
        self.addCleanup(lambda: self.process.poll() is None and self.process.terminate())
        self.panel = self.desktop.wait_window("Orbiphon")

    def test_confirming_shows_the_write_error_box(self):
        self.desktop.click(self.panel, *FREE_SURFACE)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "Return")
        box = wait_for(lambda: [window for window in self.desktop.windows("Orbiphon")
                                if window != self.panel], "the error box")[0]
        self.desktop.xdotool("windowactivate", "--sync", box)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: self.desktop.windows("Orbiphon") == [self.panel], "the box to close")
        self.assertTrue(self.desktop.windows(DIALOG), "the failed write closed the dialog")
        self.assertFalse(os.path.exists("/.config/ORBIPHON.INI"))
        self.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.process.wait(timeout=TIMEOUT), 0)


if __name__ == "__main__":
    unittest.main()
