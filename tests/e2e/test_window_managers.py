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
OVERRIDDEN = {
    ("KWin", "dialog centred"): "places a new dialog by its own policy, its corner at the "
                                "screen's centre, whatever position the program asks for",
    ("i3", "dialog centred"): "centres a floating dialog itself, by a title bar it does not "
                              "report in the frame extents",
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
                wm_request.add_states(desktop.display, panel.window, state)
                wm_request.add_states(desktop.display, panel.window, "_NET_WM_STATE_" + marker)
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
            if (name, "dialog centred") not in OVERRIDDEN:
                wait_for(lambda: self.frame_place(dialog) == self.centred(dialog),
                         "the dialog's frame centred")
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

    def move(self, panel, place):
        self.desktop.xdotool("windowmove", "--sync", panel.window, *place)
        wait_for(lambda: self.desktop.geometry(panel.window)[:2] == place, "the panel moved")

    def open_dialog(self, panel):
        self.desktop.click(panel.window, *next(self.corners))
        return self.desktop.wait_window(DIALOG)

    def close_dialog(self, dialog):
        self.desktop.run(["wmctrl", "-i", "-c", str(dialog)])
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def toggle_stay_on_top(self, panel):
        dialog = self.open_dialog(panel)
        # Clicked, not typed: i3 gives keyboard focus to the window under the pointer.
        self.desktop.click(dialog, *CHECK_BOX_SPOT)
        self.desktop.click(dialog, *OK_BUTTON_SPOT)
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def frame(self, window):
        text = self.desktop.xprop(window, "_NET_FRAME_EXTENTS")
        return tuple(int(value) for value in text.split("=")[1].split(",")) if "=" in text \
            else (0, 0, 0, 0)

    def frame_place(self, window):
        left, _, top, _ = self.frame(window)
        x, y, _, _ = self.desktop.geometry(window)
        return (x - left, y - top)

    def centred(self, window):
        left, right, top, bottom = self.frame(window)
        _, _, width, height = self.desktop.geometry(window)
        outer = (width + left + right, height + top + bottom)
        return tuple(max(0, (screen - size) // 2) for screen, size in zip(SCREEN, outer))


if __name__ == "__main__":
    unittest.main()
