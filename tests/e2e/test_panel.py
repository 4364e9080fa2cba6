"""The panel under a real X server and window manager."""

import itertools
import os
import re
import subprocess
import unittest

import wm_request
from harness import DIALOG, DesktopTest, wait_for

PLACE = (300, 200)
MAXIMIZE_BUTTON = (130, -10)  # on openbox's title bar, from the client's corner
# The states a window manager stretches a window with, as `wmctrl -b add,...`
# asks for them: one axis maximized, or the whole screen.
STRETCHING_STATES = [
    ("maximized vertically", "_NET_WM_STATE_MAXIMIZED_VERT"),
    ("maximized horizontally", "_NET_WM_STATE_MAXIMIZED_HORZ"),
    ("full screen", "_NET_WM_STATE_FULLSCREEN"),
]
FREE_CORNERS = itertools.cycle(((3, 3), (150, 3)))
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def window_icon_pictures():
    """{size: path} of what the window's icon holds: each size that goes to the icon
    theme, and at 32 x 32 the program icon's own picture in 16 colours."""
    icons = os.path.join(RESOURCES, "icons")
    found = (re.fullmatch(r"orbiphon-(\d+)\.png", name) for name in os.listdir(icons))
    pictures = {int(name.group(1)): os.path.join(icons, name.group(0)) for name in found if name}
    pictures[32] = os.path.join(RESOURCES, "MAINICON.png")
    return pictures


def argb_pixels(path):
    """A picture's pixels as _NET_WM_ICON holds them: one 0xAARRGGBB number each."""
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    return [int.from_bytes(rgba[i + 3:i + 4] + rgba[i:i + 3], "big") for i in range(0, len(rgba), 4)]


def premultiplied(pixels):
    """Each pixel's alpha and colour channels as they blend over a background: Qt
    keeps icons premultiplied, which changes the colour of a faint pixel a little."""
    channels = []
    for pixel in pixels:
        alpha = pixel >> 24
        channels += [alpha] + [alpha * ((pixel >> shift) & 0xff) / 255 for shift in (16, 8, 0)]
    return channels


def window_icons(numbers):
    """{size: pixels} of the icons in a _NET_WM_ICON value (width, height, pixels, ...)."""
    icons, at = {}, 0
    while at < len(numbers):
        width, height = numbers[at:at + 2]
        icons[width] = numbers[at + 2:at + 2 + width * height]
        at += 2 + width * height
    return icons


class PanelTest(DesktopTest):
    def test_window_title_size_and_frame(self):
        panel = self.desktop.start_panel()
        self.assertIn('"Orbiphon"', self.desktop.xprop(panel.window, "_NET_WM_NAME"))
        self.assertIn('"Orbiphon"', self.desktop.xprop(panel.window, "_NET_WM_ICON_NAME"))
        wait_for(lambda: self.desktop.geometry(panel.window)[2:] == (156, 143), "the panel's size")
        # Motif hints: functions are resize, move, minimize, close; no maximize.
        hints = self.desktop.xprop(panel.window, "_MOTIF_WM_HINTS").split("=")[1].split(",")
        functions = int(hints[1], 16)
        self.assertTrue(functions & 0x08, "minimize offered")
        self.assertFalse(functions & 0x10, "maximize offered")

    def test_window_icon_in_every_installed_size(self):
        panel = self.desktop.start_panel()
        pictures = window_icon_pictures()

        def icons_shown():
            # xprop reads 250000 bytes of a property unless told more.
            value = self.desktop.run(["xprop", "-id", str(panel.window), "-len", str(2 ** 24),
                                      "-notype", "32c", "_NET_WM_ICON"]).stdout
            if "=" not in value:
                return None
            icons = window_icons([int(number) for number in value.split("=", 1)[1].split(",")])
            return icons if sorted(icons) == sorted(pictures) else None

        # Set once the first frame shows.
        icons = wait_for(icons_shown, "the window icon in every size")
        for size, path in pictures.items():
            shown, picture = premultiplied(icons[size]), premultiplied(argb_pixels(path))
            self.assertEqual(len(shown), len(picture))
            self.assertLessEqual(max(abs(a - b) for a, b in zip(shown, picture)), 1,
                                 f"{size} x {size}")

    def test_size_snaps_back(self):
        panel = self.desktop.start_panel()
        self.desktop.xdotool("windowsize", panel.window, 300, 250)
        wait_for(lambda: self.desktop.geometry(panel.window)[2:] == (156, 143),
                 "the panel to take back its size")

    def request_is_undone_in_place(self, panel, state, request, size):
        """The window manager puts `state` on the panel at PLACE: it comes and
        goes, and the panel ends where it was, at its size."""
        self.desktop.xdotool("windowmove", "--sync", panel.window, *PLACE)
        wait_for(lambda: self.desktop.geometry(panel.window) == (*PLACE, *size), "the panel moved")
        self.desktop.state_comes_and_goes(panel.window, state, lambda: request(panel.window))
        wait_for(lambda: self.desktop.geometry(panel.window) == (*PLACE, *size),
                 "the panel at its place and size")
        # Once the panel has answered a click, it has sent all it had to send.
        # The corners take turns, so that two clicks in quick succession make
        # no double click.
        self.desktop.click(panel.window, *next(FREE_CORNERS))
        dialog = self.desktop.wait_window(DIALOG)
        self.assertEqual(self.desktop.geometry(panel.window), (*PLACE, *size))
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def double_click_title(self, window):
        x, y, _, _ = self.desktop.geometry(window)
        self.desktop.xdotool("mousemove", x + 20, y - 8, "click", "--repeat", 2, "--delay", 80, 1)

    def click_maximize_button(self, window):
        x, y, _, _ = self.desktop.geometry(window)
        self.desktop.xdotool("mousemove", x + MAXIMIZE_BUTTON[0], y + MAXIMIZE_BUTTON[1],
                             "click", 1)

    def request_maximize(self, window):
        wm_request.add_states(self.desktop, window, "_NET_WM_STATE_MAXIMIZED_VERT",
                              "_NET_WM_STATE_MAXIMIZED_HORZ")

    def test_maximize_is_undone_in_place(self):
        panel = self.desktop.start_panel()
        self.desktop.frame_extents(panel.window)
        for row, maximize in (("title bar double click", self.double_click_title),
                              ("maximize button", self.click_maximize_button),
                              ("request", self.request_maximize)):
            with self.subTest(row):
                self.request_is_undone_in_place(panel, "MAXIMIZED", maximize, (156, 143))

    def test_stretching_requests_are_undone_in_place(self):
        for scale in (1, 2):
            panel = self.desktop.start_panel(QT_SCALE_FACTOR=str(scale))
            self.desktop.frame_extents(panel.window)
            for row, state in STRETCHING_STATES:
                with self.subTest(row, scale=scale):
                    self.request_is_undone_in_place(
                        panel, state.removeprefix("_NET_WM_STATE_"),
                        lambda window: wm_request.add_states(self.desktop, window, state),
                        (156 * scale, 143 * scale))
            self.assertEqual(panel.close(), 0)

    def test_close_through_window_manager_exits_zero(self):
        panel = self.desktop.start_panel()
        self.assertEqual(panel.close(), 0)


if __name__ == "__main__":
    unittest.main()
