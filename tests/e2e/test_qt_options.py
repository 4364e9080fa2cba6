"""Qt's own options, as the panel's table has them, against what QApplication
really takes out of its command line on X11 and offscreen: every form the table
accepts Qt takes (X11's own only on X11), and the forms next to them that the
table refuses Qt leaves. The panel accepts the one set and refuses the other."""

import os
import subprocess
import unittest

from harness import ORBIPHON, TIMEOUT, Desktop

PROBE = os.environ.get("QT_OPTIONS_PROBE", "")


def table():
    lines = subprocess.run([PROBE, "--table"], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    return [(name, value == "1", attached == "1", x11 == "1")
            for name, value, attached, x11 in (line.split() for line in lines if line)]


def forms(name, takes_value, attached, value):
    """The ways of writing the option that Qt takes and those it does not."""
    taken = [[dash + name, *([value] if takes_value else [])] for dash in ("-", "--")]
    left = [["---" + name], ["-" + name.upper()], [f"-{name}={value}"]]
    if attached:
        taken += [[f"-{name}={value}"], [f"--{name}={value}"]]
        left.remove([f"-{name}={value}"])
    return taken, left


class QtOptionsTest(unittest.TestCase):
    def setUp(self):
        if not (ORBIPHON and PROBE):
            self.skipTest("ORBIPHON or QT_OPTIONS_PROBE names no program")
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def left_by_qt(self, platform, arguments):
        env = self.desktop.env(QT_QPA_PLATFORM=platform)
        result = subprocess.run([PROBE, *arguments, "KEEP"], env=env, capture_output=True,
                                text=True, timeout=TIMEOUT)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.split("\n")[:-1]

    def test_table_is_what_qt_takes(self):
        options = table()
        self.assertIn(("session", True, False, False), options)
        for platform in ("xcb", "offscreen"):
            samples = {"platform": platform, "display": self.desktop.display, "style": "fusion"}
            for name, takes_value, attached, x11_only in options:
                taken, left = forms(name, takes_value, attached, samples.get(name, "1"))
                for arguments in taken:
                    with self.subTest(platform=platform, arguments=arguments):
                        expected = arguments if x11_only and platform != "xcb" else []
                        self.assertEqual(self.left_by_qt(platform, arguments), expected + ["KEEP"])
                for arguments in left:
                    with self.subTest(platform=platform, arguments=arguments):
                        self.assertEqual(self.left_by_qt(platform, arguments), arguments + ["KEEP"])

    def test_panel_accepts_what_qt_takes(self):
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        for name, takes_value, attached, _ in table():
            taken, left = forms(name, takes_value, attached, "1")
            for arguments in taken:
                with self.subTest(arguments=arguments):
                    result = subprocess.run([ORBIPHON, *arguments, "--version"], env=env,
                                            capture_output=True, text=True, timeout=TIMEOUT)
                    self.assertEqual((result.returncode, result.stderr), (0, ""))
            for arguments in left:
                with self.subTest(arguments=arguments):
                    result = subprocess.run([ORBIPHON, *arguments, "--version"], env=env,
                                            capture_output=True, text=True, timeout=TIMEOUT)
                    self.assertEqual((result.returncode, result.stdout), (2, ""))
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)


if __name__ == "__main__":
    unittest.main()
