"""Whatever the lines of sounds.lst hold, a click on the badge plays a sound, and
no line is ever run as a command."""

import itertools
import os
import random
import shutil
import subprocess
import unittest

from harness import ORBIPHON, DesktopTest, wait_for

# Two places on the badge far enough apart that a click on one right after a
# click on the other is no double click.
BADGE_SPOTS = ((60, 30), (96, 70))


class HostileListTest(DesktopTest):
    sound = True

    def setUp(self):
        super().setUp()
        root = self.desktop.root
        self.folder = os.path.join(root, "program")
        os.makedirs(self.folder)
        self.program = shutil.copy(ORBIPHON, self.folder)
        # A default sound of the test's own, long enough to be seen playing.
        data = os.path.join(root, "data")
        stereo = os.path.join(data, "sounds", "freedesktop", "stereo")
        os.makedirs(stereo)
        subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "-e", "signed-integer",
                        os.path.join(stereo, "bell.wav"), "synth", "30", "sine", "440",
                        "vol", "0.05"], check=True)
        # Where a command run from the panel would leave its files.
        self.cwd = os.path.join(root, "cwd")
        os.makedirs(self.cwd)
        self.panel = self.desktop.start_panel(self.program, cwd=self.cwd, XDG_DATA_HOME=data)
        self.spots = itertools.cycle(BADGE_SPOTS)
        self.stream = -1

    def write_list(self, contents):
        with open(os.path.join(self.folder, "sounds.lst"), "wb") as list_file:
            list_file.write(contents)

    def click_plays_the_default_sound(self):
        """Clicks the badge and waits until the one stream playing is the default
        sound, started by this click."""
        self.desktop.click(self.panel.window, *next(self.spots))

        def started():
            streams = self.desktop.sink_inputs()
            if (len(streams) == 1 and streams[0].get("event.id") == "bell"
                    and streams[0]["number"] > self.stream):
                return streams[0]
            return None
        self.stream = wait_for(started, "the default sound from the click")["number"]

    def test_names_are_never_run(self):
        marks = os.path.join(self.desktop.root, "marks")
        os.makedirs(marks)
        commands = ["$(touch {})", "`touch {}`", "; touch {}", "| touch {}", "&& touch {}",
                    "'; touch {}; '", "\"; touch {}; \"", "--output={}", "-o {}", "%s {} %n",
                    "x.wav\ntouch {}"]
        for number, command in enumerate(commands):
            for mark in (os.path.join(marks, f"{number}"), f"{number}"):
                with self.subTest(command=command, mark=mark):
                    self.write_list(command.format(mark).encode())
                    self.click_plays_the_default_sound()
        self.assertEqual(os.listdir(marks), [])
        self.assertEqual(os.listdir(self.cwd), [])
        self.assertEqual(sorted(os.listdir(self.folder)), ["orbiphon", "sounds.lst"])

    def test_names_of_any_bytes_play(self):
        junk = random.Random(9)
        lines = [
            ("4000-byte name", b"a" * 3996 + b".wav"),
            ("not UTF-8", b"\xff\xfe\xc3(\x80\x81.wav"),
            ("control characters", bytes(range(1, 32)).replace(b"\n", b"").replace(b"\r", b"")
             .replace(b"\x1a", b"")),
            ("binary junk", bytes(junk.choice(b"\n" + bytes(range(0x1b, 0x100)))
                                  for _ in range(3000))),
        ]
        for name, line in lines:
            with self.subTest(name):
                self.write_list(line)
                self.click_plays_the_default_sound()
        with self.subTest("the program itself as the list"):
            shutil.copy(self.program, os.path.join(self.folder, "sounds.lst"))
            self.click_plays_the_default_sound()
        # No error box came up.
        self.assertEqual(self.desktop.windows("Orbiphon"), [self.panel.window])
        self.assertEqual(self.panel.close(), 0)


if __name__ == "__main__":
    unittest.main()
