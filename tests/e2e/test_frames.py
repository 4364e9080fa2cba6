"""The panel's frames under the font settings, scales and scripts desktops use:
each setting is given to the frame checker (main_window/FrameCheck.cpp) as a
desktop gives it, through a fontconfig file or through the X resources that
Qt reads on the desktops it knows, on the xcb platform under Xvfb and openbox.
At each scale the badge must show the picture prepared for it."""

import os
import subprocess
import unittest

from harness import DesktopTest

FRAME_CHECK = os.environ.get("FRAME_CHECK", "")
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
FONTCONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">{edits}</match>
</fontconfig>
"""
CONSTANT_EDIT = '<edit name="{name}" mode="assign"><const>{value}</const></edit>'
BOOL_EDIT = '<edit name="{name}" mode="assign"><bool>{value}</bool></edit>'

# (row, font settings, glyphs the full repaint must have, more environment);
# the X server draws the time of the C locale, Qt any other text.
SERVER = {"FRAMES_TIME": "server", "LC_ALL": "C.UTF-8"}
SETTINGS = [
    ("grayscale", {}, "grayscale", SERVER),
    ("subpixel rgb", {"rgba": "rgb"}, "subpixel", SERVER),
    ("subpixel bgr", {"rgba": "bgr"}, "subpixel", SERVER),
    ("subpixel vrgb", {"rgba": "vrgb"}, "subpixel", SERVER),
    ("hinting none", {"hintstyle": "hintnone"}, "grayscale", SERVER),
    ("subpixel, hinting full", {"rgba": "rgb", "hintstyle": "hintfull"}, "subpixel", SERVER),
    ("no antialiasing", {"antialias": False}, "grayscale", SERVER),
]
SCALED = [
    (f"subpixel rgb, scale {scale}", {"rgba": "rgb"}, "subpixel",
     {"QT_SCALE_FACTOR": scale, **SERVER})
    for scale in ("1.25", "1.5", "2", "3")
] + [("grayscale, scale 2", {}, "grayscale", {"QT_SCALE_FACTOR": "2", **SERVER})]
SCRIPTS = [
    ("12-hour Arabic", {"rgba": "rgb"}, "subpixel", {"LC_ALL": "ar_EG.UTF-8"}),
    ("Persian digits", {"rgba": "rgb"}, "subpixel", {"LC_ALL": "fa_IR.UTF-8"}),
    ("12-hour Kannada", {"rgba": "rgb"}, "subpixel", {"LC_ALL": "kn_IN.UTF-8"}),
    ("12-hour English", {"rgba": "rgb"}, "subpixel", {"LC_ALL": "en_US.UTF-8"}),
]
# Xft.dpi, which Qt reads on every desktop, scales the panel by 100/96, for
# which no badge is prepared.
DPI = [
    ("Xft.dpi 100, subpixel rgb", {"dpi": 100, "rgba": "rgb"}, "subpixel",
     {"FRAMES_BADGE": "", **SERVER}),
    ("Xft.dpi 100, no antialiasing", {"dpi": 100, "antialias": False}, "grayscale",
     {"FRAMES_BADGE": "", **SERVER}),
]


def prepared_badge(scale):
    return os.path.join(RESOURCES, "badge.bmp" if scale == "1" else f"badge@{scale}x.png")


def fontconfig_file(folder, settings):
    edits = "".join(
        BOOL_EDIT.format(name=name, value=str(value).lower()) if isinstance(value, bool)
        else CONSTANT_EDIT.format(name=name, value=value)
        for name, value in settings.items())
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w") as out:
        out.write(FONTCONFIG.format(edits=edits))
    return path


def x_resources(settings):
    """The settings as Xft resources, which Qt's xcb platform reads only on
    the desktops it knows."""
    lines = []
    for name, value in settings.items():
        if isinstance(value, bool):
            value = int(value)
        lines.append(f"Xft.{name}: {value}")
    return "\n".join(lines) + "\n"


@unittest.skipUnless(FRAME_CHECK, "FRAME_CHECK names no program")
class FramesTest(DesktopTest):
    def check(self, row, glyphs, env):
        badge = prepared_badge(env.get("QT_SCALE_FACTOR", "1"))
        result = subprocess.run(
            [FRAME_CHECK], env=self.desktop.env(**{"QT_QPA_PLATFORM": "xcb",
                                                   "FRAMES_GLYPHS": glyphs, "FRAMES_BADGE": badge,
                                                   **env}),
            capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, f"{row}:\n{result.stdout}{result.stderr}")

    def load_resources(self, text):
        subprocess.run(["xrdb", "-nocpp", "-load", "-"], input=text, env=self.desktop.env(),
                       check=True, text=True, timeout=60)

    def test_through_fontconfig(self):
        for row, settings, glyphs, env in SETTINGS + SCALED + SCRIPTS:
            with self.subTest(row):
                self.check(row, glyphs, {
                    "FONTCONFIG_FILE": fontconfig_file(self.desktop.root, settings), **env})

    def test_through_x_resources(self):
        for row, settings, glyphs, env in SETTINGS + DPI:
            with self.subTest(row):
                self.load_resources(x_resources(settings))
                self.check(row, glyphs, {"XDG_CURRENT_DESKTOP": "XFCE", **env})

    def test_x_resources_outside_known_desktops(self):
        """Where no desktop is named the server's drawing reads the X resources
        exactly where Qt does (Qt 6.4 leaves them alone there, Qt 6.8 reads
        them): the glyphs as Qt's own label shows them."""
        self.load_resources(x_resources({"rgba": "rgb"}))
        self.check("Xft.rgba rgb, no desktop named", "as Qt's",
                   {"XDG_CURRENT_DESKTOP": "", **SERVER})


if __name__ == "__main__":
    unittest.main()
