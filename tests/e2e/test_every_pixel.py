"""Every device pixel of the panel and the dialog painted, at the scales
desktops use: their black reaches each edge of their client areas, in front of
a red window, from the start and after keep on top is switched on and off,
under openbox and under KWin, which both keep to the size steps a window asks for. Memory the
program allocates starts filled with grey, so a pixel Qt never paints shows
as grey, not as a black that happens to be there."""

import os
import unittest

from harness import CHECK_BOX_SPOT, DIALOG, OK_BUTTON_SPOT, ORBIPHON, wait_for
from test_window_managers import WindowManagerDesktop

LOGICAL_SIZE = (156, 143)
# (row, environment, X resources, scale)
SCALES = [
    ("Xft.dpi 100", {"XDG_CURRENT_DESKTOP": "XFCE"}, "Xft.dpi: 100\n", 100 / 96),
    ("Xft.dpi 120", {"XDG_CURRENT_DESKTOP": "XFCE"}, "Xft.dpi: 120\n", 1.25),
    ("Xft.dpi 168", {"XDG_CURRENT_DESKTOP": "XFCE"}, "Xft.dpi: 168\n", 1.75),
    ("QT_SCALE_FACTOR 1.75", {"QT_SCALE_FACTOR": "1.75"}, "", 1.75),
]
WINDOW_MANAGERS = [
    ("openbox", ["openbox", "--sm-disable"]),
    ("KWin", ["kwin_x11"]),
]
PLACE = (200, 150)
# Two spots of the panel's free surface: a click on one right after one on the
# other makes no double click.
FREE_SPOTS = ((3, 3), (150, 3))
RED = (255, 0, 0)
BLACK = bytes(3)
# Fresh allocations filled with 0xbe: AddressSanitizer's fill byte, and what
# glibc fills with for this perturbation.
GREY_MEMORY = {"MALLOC_PERTURB_": "65", "MALLOC_MMAP_THRESHOLD_": "1073741824",
               "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":max_malloc_fill_size=1073741824"}


def device_sizes(scale):
    """The client sizes that cover the logical size: its exact device size
    rounded down or up."""
    exact = [length * scale for length in LOGICAL_SIZE]
    return {(width, height) for width in {int(exact[0]), -int(-exact[0] // 1)}
            for height in {int(exact[1]), -int(-exact[1] // 1)}}


def unpainted_edge_pixels(width, height, rgb):
    """The pixels of the four edges that are not the panel's black, by place."""
    edges = {(x, y) for x in range(width) for y in (0, height - 1)}
    edges |= {(x, y) for y in range(height) for x in (0, width - 1)}
    found = {}
    for x, y in sorted(edges):
        offset = 3 * (y * width + x)
        if rgb[offset:offset + 3] != BLACK:
            found[(x, y)] = tuple(rgb[offset:offset + 3])
    return found


@unittest.skipUnless(ORBIPHON, "ORBIPHON names no program")
class EveryPixelTest(unittest.TestCase):
    def test_table(self):
        for name, command in WINDOW_MANAGERS:
            with WindowManagerDesktop(command) as desktop:
                self.desktop = desktop
                for row, env, resources, scale in SCALES:
                    with self.subTest(window_manager=name, scale=row):
                        self.check_scale(env, resources, scale)

    def check_scale(self, env, resources, scale):
        desktop = self.desktop
        desktop.run(["xrdb", "-nocpp", "-load", "-"], input=resources)
        settings = os.path.join(desktop.config, "ORBIPHON.INI")
        if os.path.exists(settings):
            os.remove(settings)
        red = desktop._spawn(["xterm", "-bg", "red", "-fg", "red", "-geometry", "80x40+100+100"])
        panel = None
        try:
            wait_for(lambda: desktop.windows("xterm"), "the red window")
            panel = desktop.start_panel(**env, **GREY_MEMORY)
            self.check_panel(panel, scale)
        finally:
            for process in (panel.process if panel else None, red):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()

    def check_panel(self, panel, scale):
        desktop = self.desktop
        desktop.frame_extents(panel.window)
        desktop.xdotool("windowmove", "--sync", panel.window, *PLACE)
        geometry = wait_for(lambda: desktop.geometry(panel.window)[:2] == PLACE
                            and desktop.geometry(panel.window), "the panel moved")
        self.assertIn(geometry[2:], device_sizes(scale))
        self.assert_painted(panel.window, "the panel at the start")
        for on_top, spot in zip((True, False), FREE_SPOTS):
            self.switch_stay_on_top(panel, spot, scale)
            wait_for(lambda: ("_NET_WM_STATE_ABOVE" in desktop.xprop(panel.window,
                                                                   "_NET_WM_STATE")) == on_top,
                     f"keep on top {on_top}")
            wait_for(lambda: desktop.geometry(panel.window) == geometry,
                     f"the panel at {geometry}", seen=lambda: desktop.geometry(panel.window))
            self.assert_painted(panel.window, f"the panel after keep on top {on_top}")
        # Through the EWMH close request: KWin 6 leaves Alt+F4 to a shortcut
        # daemon that this desktop does not run.
        desktop.run(["wmctrl", "-i", "-c", str(panel.window)])
        self.assertEqual(panel.process.wait(timeout=30), 0)

    def assert_painted(self, window, moment):
        # The panel's full repaint and its flush may still be on their way.
        found = {}

        def painted():
            found.clear()
            found.update(unpainted_edge_pixels(*self.desktop.pixels(window)))
            return not found
        wait_for(painted, f"every edge pixel black: {moment}", timeout=5,
                 seen=lambda: f"{len(found)} others, the first {list(found.items())[:4]}"
                 f"{' (red: the window behind)' if RED in found.values() else ''}")

    def switch_stay_on_top(self, panel, spot, scale):
        desktop = self.desktop
        desktop.click(panel.window, *spot)
        dialog = desktop.wait_window(DIALOG)
        self.assert_painted(dialog, "the dialog")
        for x, y in (CHECK_BOX_SPOT, OK_BUTTON_SPOT):
            desktop.click(dialog, round(x * scale), round(y * scale))
        wait_for(lambda: not desktop.windows(DIALOG), "the dialog to close")


if __name__ == "__main__":
    unittest.main()
