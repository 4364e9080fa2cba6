"""The command line: --help and --version answer without a display, Qt's own
options go to Qt, anything else is refused with one line and status 2, and a
display that cannot be opened ends the program with one line and status 1."""

import os
import socket
import subprocess
import tempfile
import unittest

from harness import ORBIPHON, TIMEOUT


def free_display(number=4242):
    """The name of an X display no server offers on this machine, from `number` on."""
    while (os.path.exists(f"/tmp/.X11-unix/X{number}")
           or os.path.exists(f"/tmp/.X{number}-lock")):
        number += 1
    return f":{number}"


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        if not ORBIPHON:
            self.skipTest("ORBIPHON names no program")
        home = tempfile.TemporaryDirectory(prefix="orbiphon-cli-")
        self.addCleanup(home.cleanup)
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                   "QT_QPA_PLATFORM")}
        self.env.update(HOME=home.name, XDG_CONFIG_HOME=home.name, XDG_RUNTIME_DIR=home.name)

    def run_program(self, *arguments, stdin=None, **env):
        return subprocess.run([ORBIPHON, *arguments], env={**self.env, **env}, stdin=stdin,
                              capture_output=True, text=True, timeout=TIMEOUT)

    def test_answers_without_display(self):
        usage = r"^Usage: \S*orbiphon \[options\]\n[\s\S]*--help[\s\S]*--version"
        version = r"^orbiphon \d+\.\d+\.\d+\n$"
        for option, answer in {"--help": usage, "-h": usage,
                               "--version": version, "-v": version}.items():
            with self.subTest(option):
                result = self.run_program(option)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertRegex(result.stdout, answer)

    def test_refuses_what_it_does_not_take(self):
        cases = {
            ("--frobnicate",): "'frobnicate'",
            ("-x",): "'x'",
            ("-display",): "'-display'",
            ("--frobnicate", "-session", "1"): "'frobnicate'",
            ("--version=2",): "'--version'",
            ("sounds.lst",): "'sounds.lst'",
            ("--help", "extra"): "'extra'",
        }
        for arguments, named in cases.items():
            with self.subTest(arguments=arguments):
                result = self.run_program(*arguments, DISPLAY=free_display())
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith("orbiphon: "), lines[0])
                self.assertIn(named, lines[0])
                self.assertIn("orbiphon --help", lines[0])

    def test_display_that_cannot_be_opened(self):
        display = free_display()
        runtime = self.env["XDG_RUNTIME_DIR"]
        # A compositor's socket left behind: the file is there, nobody listens.
        stale = os.path.join(runtime, "wayland-stale")
        with socket.socket(socket.AF_UNIX) as left_behind:
            left_behind.bind(stale)
        named = free_display(int(display[1:]) + 1)
        cases = {
            "-display over DISPLAY": ({"DISPLAY": display, "ARGS": ["-display", named]},
                                      f'orbiphon: cannot open display "{named}"'),
            "-display in a Wayland session": (
                {"WAYLAND_DISPLAY": "wayland-none", "ARGS": ["--display", named, "-session", "1"]},
                f'orbiphon: cannot open display "{named}"'),
            "display without server": ({"DISPLAY": display},
                                       f'orbiphon: cannot open display "{display}"'),
            "X11 asked for": ({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"},
                              f'orbiphon: cannot open display "{display}"'),
            "X11 asked for without DISPLAY": ({"QT_QPA_PLATFORM": "xcb"},
                                              "orbiphon: cannot open display: DISPLAY is not set"),
            "no display": ({}, "orbiphon: cannot open display: neither DISPLAY nor "
                               "WAYLAND_DISPLAY is set"),
            "no Wayland socket": ({"WAYLAND_DISPLAY": "wayland-none"},
                                  f'orbiphon: cannot open display "{runtime}/wayland-none"'),
            "Wayland socket nobody listens on": (
                {"WAYLAND_DISPLAY": stale},
                f'orbiphon: cannot open display "{stale}"'),
            "Wayland socket relative, nobody listens": (
                {"WAYLAND_DISPLAY": os.path.basename(stale)},
                f'orbiphon: cannot open display "{stale}"'),
            "X server gone, Wayland too": (
                {"DISPLAY": display, "WAYLAND_DISPLAY": "wayland-none"},
                f'orbiphon: cannot open display "{display}" or "{runtime}/wayland-none"'),
            "-platform wayland": ({"DISPLAY": display, "ARGS": ["-platform", "wayland"]},
                                  f'orbiphon: cannot open display "{runtime}/wayland-0"'),
            "WAYLAND_SOCKET not a socket": ({"WAYLAND_SOCKET": "0"},
                                            "orbiphon: cannot open display \"WAYLAND_SOCKET=0\""),
        }
        for name, (env, line) in cases.items():
            with self.subTest(name):
                env = dict(env)
                result = self.run_program(*env.pop("ARGS", []), stdin=subprocess.DEVNULL, **env)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, "", line + "\n"))


if __name__ == "__main__":
    unittest.main()
