"""Whatever the lines of sounds.lst hold, a click on the badge plays a sound, and
no line is ever run as a command."""

import os
import random
import shutil
import unittest

from harness import ORBIPHON, DesktopTest, make_tone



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
        make_tone(os.path.join(stereo, "bell.wav"))
        # Where a command run from the panel would leave its files.
        self.cwd = os.path.join(root, "cwd")
        os.makedirs(self.cwd)
        self.panel = self.desktop.start_panel(self.program, cwd=self.cwd, XDG_DATA_HOME=data)
        self.stream = -1

    def write_list(self, contents):
        with open(os.path.join(self.folder, "sounds.lst"), "wb") as list_file:
            list_file.write(contents)

    def click_plays_the_default_sound(self):
        """Clicks the badge and waits until the one stream playing is the default
        sound, started by this click."""
        self.panel.click_badge()
        self.stream = self.desktop.wait_playing("event.id", "bell", after=self.stream)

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
