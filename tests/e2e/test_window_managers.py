"""The panel's dealings with the window manager, as one table across the window
managers users run: each is started once, under Xvfb, for all its cases."""

import itertools
import os
import shutil
import unittest

import wm_request
from harness import CHECK_BOX_SPOT, DIALOG, OK_BUTTON_SPOT, ORBIPHON, Desktop, wait_for

PLACE = (300, 200)
SIZE = (156, 143)
SCREEN = (1024, 768)
FREE_CORNERS = ((3, 3), (150, 3))
# Scales, besides 1, at which keep on top is switched with the panel staying
# to the pixel where it is.
SCALES = ("1.25", "1.75")
STRETCHING_STATES = ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                     "_NET_WM_STATE_FULLSCREEN")
# (name, command, a harmless state it grants).
WINDOW_MANAGERS = [
    ("openbox", ["openbox", "--sm-disable"], "SKIP_PAGER"),
    ("xfwm4", ["xfwm4", "--compositor=off", "--sm-client-disable"], "SKIP_PAGER"),
    ("KWin", ["kwin_x11"], "SKIP_PAGER"),
    ("i3", ["i3"], "STICKY"),
    ("IceWM", ["icewm"], "SKIP_PAGER"),
]
# Window managers that may be missing on a release, with the reason; any other
# that does not start fails the suite. Every one is packaged on both releases.
MAY_BE_MISSING = {}
# Cases a window manager decides against the program's request, with what it does.
OVERRIDDEN = {}
# The actions each withholds from the panel and from the dialog, as it
# announces them (_NET_WM_ALLOWED_ACTIONS): xfwm4 offers neither maximize nor,
# on the dialog, minimize; KWin offers maximize on any window it may resize and
# minimize on any dialog, whatever the program's hints say.
MAXIMIZE = ("_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_MAXIMIZE_HORZ")
WITHHELD = {
    "xfwm4": (MAXIMIZE, MAXIMIZE + ("_NET_WM_ACTION_MINIMIZE",)),
    "KWin": ((), MAXIMIZE),
}
# Tiling: no stay-on-top state, no stacking to compare.
TILING = {"i3"}
# Those that put a window on all desktops when asked (the others ignore it).
ALL_DESKTOPS = {"xfwm4"}
ON_ALL_DESKTOPS = "4294967295"


class WindowManagerDesktop(Desktop):
    def __init__(self, command, **kwargs):
        super().__init__(**kwargs)
        self.command = command

    def _start_window_manager(self):
        # xfwm4 and KWin want a session bus.
        self.start_session_bus()
        self._spawn(self.command)
        self._wait_window_manager(f"{self.command[0]} to manage the screen")


class WindowManagersTest(unittest.TestCase):
    def setUp(self):
        if not ORBIPHON:
            self.skipTest("ORBIPHON names no program")
        self.corners = itertools.cycle(FREE_CORNERS)

    def test_table(self):
        for name, command, marker in WINDOW_MANAGERS:
            if os.environ.get("ONLY_WM", name) != name:
                continue
            with self.subTest(name):
                if not shutil.which(command[0]) and name in MAY_BE_MISSING:
                    continue
                with WindowManagerDesktop(command) as desktop:
                    self.desktop = desktop
                    self.run_cases(name, marker)
                    for scale in SCALES:
                        with self.subTest(name=name, case=f"keep on top at scale {scale}"):
                            self.switch_in_place(name, float(scale), QT_SCALE_FACTOR=scale)

    def run_cases(self, name, marker):
        desktop = self.desktop
        panel = desktop.start_panel()
        wait_for(lambda: desktop.geometry(panel.window)[2:] == SIZE, "the panel's size")
        self.move(panel, PLACE)
        for state in STRETCHING_STATES:
            with self.subTest(name=name, case=state):
                # Some refuse to stretch a window without a maximize box. They
                # handle requests in turn: once a harmless state asked for after
                # it shows, the request has been granted or refused.
                wm_request.add_states(desktop, panel.window, state)
                wm_request.add_states(desktop, panel.window, "_NET_WM_STATE_" + marker)
                wait_for(lambda: marker in desktop.xprop(panel.window, "_NET_WM_STATE"),
                         "the later request granted")
                wait_for(lambda: state not in desktop.xprop(panel.window, "_NET_WM_STATE")
                         and desktop.geometry(panel.window) == (*PLACE, *SIZE),
                         "the panel at its place and size")
                # Once the panel has answered a click, it has sent all it had to send.
                self.close_dialog(self.open_dialog(panel))
                self.assertEqual(desktop.geometry(panel.window), (*PLACE, *SIZE))
        with self.subTest(name=name, case="dialog centred"):
            dialog = self.open_dialog(panel)
            for window, withheld in zip((panel.window, dialog), WITHHELD.get(name, ())):
                allowed = wait_for(lambda window=window: "=" in desktop.xprop(
                    window, "_NET_WM_ALLOWED_ACTIONS") and desktop.xprop(
                        window, "_NET_WM_ALLOWED_ACTIONS"), "the allowed actions")
                for action in withheld:
                    self.assertNotIn(action, allowed)
            if (name, "dialog centred") not in OVERRIDDEN:
                wait_for(lambda: self.centred(dialog), "the dialog's frame centred",
                         seen=lambda: self.desktop.outer_geometry(dialog))
            self.close_dialog(dialog)
        if name in ALL_DESKTOPS:
            desktop.run(["wmctrl", "-i", "-r", str(panel.window), "-b", "add,sticky"])
            wait_for(lambda: ON_ALL_DESKTOPS in desktop.xprop(panel.window, "_NET_WM_DESKTOP"),
                     "the panel on all desktops")
        for on_top in (True, False):
            with self.subTest(name=name, case=f"keep on top {on_top}"):
                self.toggle_stay_on_top(panel)
                # The same window, switched in place.
                self.assertEqual(desktop.windows("Orbiphon"), [panel.window])
                wait_for(lambda: desktop.geometry(panel.window) == (*PLACE, *SIZE),
                         "the panel where it was")
                if name in ALL_DESKTOPS:
                    wait_for(lambda: ON_ALL_DESKTOPS in desktop.xprop(panel.window,
                                                                      "_NET_WM_DESKTOP"),
                             "the panel still on all desktops")
                if on_top and name not in TILING:
                    wait_for(lambda: "ABOVE" in desktop.xprop(panel.window, "_NET_WM_STATE"),
                             "the panel on top")
                    dialog = self.open_dialog(panel)
                    wait_for(lambda: desktop.above(dialog, panel.window),
                             "the dialog in front of the panel")
                    self.close_dialog(dialog)
        with self.subTest(name=name, case="close"):
            desktop.run(["wmctrl", "-i", "-c", str(panel.window)])
            self.assertEqual(panel.process.wait(timeout=30), 0)

    def switch_in_place(self, name, scale, **env):
        """Keep on top switched on and off at `scale` (the last case left it
        off): the same window, at its place and size to the pixel."""
        desktop = self.desktop
        panel = desktop.start_panel(**env)
        try:
            self.move(panel, PLACE)
            geometry = desktop.geometry(panel.window)
            for on_top in (True, False):
                self.toggle_stay_on_top(panel, scale)
                wait_for(lambda: ("_NET_WM_STATE_ABOVE" in desktop.xprop(
                    panel.window, "_NET_WM_STATE")) == on_top or name in TILING,
                         f"keep on top {on_top}")
                wait_for(lambda: desktop.geometry(panel.window) == geometry,
                         f"the panel at {geometry}", seen=lambda: desktop.geometry(panel.window))
                self.assertEqual(desktop.windows("Orbiphon"), [panel.window])
        finally:
            if panel.process.poll() is None:
                panel.process.kill()
                panel.process.wait()

    def move(self, panel, place):
        self.desktop.xdotool("windowmove", "--sync", panel.window, *place)
        wait_for(lambda: self.desktop.geometry(panel.window)[:2] == place, "the panel moved")

    def open_dialog(self, panel):
        self.desktop.click(panel.window, *next(self.corners))
        return self.desktop.wait_window(DIALOG)

    def close_dialog(self, dialog):
        self.desktop.run(["wmctrl", "-i", "-c", str(dialog)])
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def toggle_stay_on_top(self, panel, scale=1):
        dialog = self.open_dialog(panel)
        # Clicked, not typed: i3 gives keyboard focus to the window under the pointer.
        for x, y in (CHECK_BOX_SPOT, OK_BUTTON_SPOT):
            self.desktop.click(dialog, round(x * scale), round(y * scale))
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def centred(self, window):
        """Whether the window's frame is centred on the screen."""
        x, y, width, height = self.desktop.outer_geometry(window)
        return (x, y) == tuple(max(0, (screen - size) // 2)
                               for screen, size in zip(SCREEN, (width, height)))


if __name__ == "__main__":
    unittest.main()
