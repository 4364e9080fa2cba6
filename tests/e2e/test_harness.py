"""The tests' desktop is theirs alone: a process that was not started for it
cannot join its X server."""

import subprocess
import unittest

from harness import DesktopTest


class PrivateDesktopTest(DesktopTest):
    def test_only_the_desktops_own_processes_reach_its_server(self):
        own = self.desktop.env()
        # As a process left from an earlier desktop on a display number taken
        # again: it knows the number alone.
        stray = {key: value for key, value in own.items() if key != "XAUTHORITY"}
        for name, env, reaches in (("own", own, True), ("stray", stray, False)):
            with self.subTest(name):
                probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                       capture_output=True, text=True, timeout=60)
                self.assertEqual(probe.returncode == 0, reaches, probe.stderr)


if __name__ == "__main__":
    unittest.main()
