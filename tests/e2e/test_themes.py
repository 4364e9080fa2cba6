"""The dialog and the panel under dark desktop themes and other widget styles:
their own colours, whatever the theme, read from screenshots of the windows."""

import glob
import os
import statistics
import subprocess
import unittest

from harness import DIALOG, DIALOG_OK_BUTTON, DesktopTest, wait_for

FREE_SURFACE = (3, 3)
DIALOG_BLACK = (260, 200)  # a free spot of the dialog
CHECK_BOX = (8, 224, 241, 17)
BOX_INSIDE = (11, 228, 8, 8)  # inside the box of every style's check box
BUTTON_INSIDE = (156, 266, 89, 17)  # inside the button's border
LABEL = (6, 92, 144, 24)
METER_TOP_ROW = (6, 121, 145, 1)  # above the percentage's glyphs
SILVER, PURPLE = (192, 192, 192), (128, 0, 128)
QT6CT_SCHEME = "/usr/share/qt6ct/colors/darker.conf"
# What a Plasma 6 session sets, and Plasma's style and theme for Qt 6 where
# Debian packs them (Debian 13 on).
PLASMA = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "6"}
BREEZE = "breeze6.so"
BREEZE_INSTALLED = bool(glob.glob(f"/usr/lib/*/qt6/plugins/styles/{BREEZE}"))
PLASMA_THEME_INSTALLED = bool(glob.glob("/usr/lib/*/qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so"))


def luminance(pixel):
    """Relative luminance, as the contrast ratio of the web's accessibility rules
    reckons it."""
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = map(linear, pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((first, second), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class Shot:
    """What the screen shows of one window, pixel by pixel."""

    def __init__(self, desktop, window):
        _, _, self.width, self.height = desktop.geometry(window)
        xwd = subprocess.run(["xwd", "-id", str(window), "-silent"], env=desktop.env(),
                             capture_output=True, check=True, timeout=60).stdout
        self.rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                                  capture_output=True, check=True).stdout
        self.png = subprocess.run(["convert", "xwd:-", "png:-"], input=xwd,
                                  capture_output=True, check=True).stdout

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def pixels(self, area):
        x, y, width, height = area
        return [self.pixel(column, row)
                for row in range(y, y + height) for column in range(x, x + width)]

    def luminances(self, area):
        return [luminance(pixel) for pixel in self.pixels(area)]

    def changed(self, other, area):
        """How many pixels of `area` differ from the other shot's by far."""
        return sum(1 for mine, theirs in zip(self.luminances(area), other.luminances(area))
                   if abs(mine - theirs) > 0.5)


class ThemesTest(DesktopTest):
    # Each: what the desktop sets in the environment, and the file the theme reads.
    themes = {
        "gtk3 Adwaita dark": ({"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"},
                              None),
        "qt6ct dark scheme": ({"QT_QPA_PLATFORMTHEME": "qt6ct"},
                              ("qt6ct/qt6ct.conf",
                               "[Appearance]\ncustom_palette=true\n"
                               f"color_scheme_path={QT6CT_SCHEME}\nstyle=Fusion\n")),
        "Fusion style": ({"QT_STYLE_OVERRIDE": "Fusion"}, None),
        "Windows style": ({"QT_STYLE_OVERRIDE": "Windows"}, None),
    }

    def start_themed(self, env, config):
        if config:
            path, text = config
            os.makedirs(os.path.dirname(os.path.join(self.desktop.config, path)), exist_ok=True)
            with open(os.path.join(self.desktop.config, path), "w") as file:
                file.write(text)
        return self.desktop.start_panel(**env)

    def save(self, shot, name):
        """Keeps the shot beside the test's log, to be looked at when it fails."""
        folder = os.environ.get("THEME_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name + ".png"), "wb") as file:
                file.write(shot.png)

    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.exists(QT6CT_SCHEME), "qt6ct's dark scheme is installed")

    def test_dialog_stays_readable(self):
        for theme, (env, config) in self.themes.items():
            with self.subTest(theme):
                panel = self.start_themed(env, config)
                try:
                    self.check_dialog(theme, panel)
                finally:
                    self.end(panel)

    def check_dialog(self, theme, panel):
        self.desktop.click(panel.window, *FREE_SURFACE)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        unchecked = wait_for(lambda: self.painted(dialog), "the dialog painted")
        self.save(unchecked, theme + " unchecked")

        face = statistics.median(unchecked.luminances(BUTTON_INSIDE))
        glyph = min(unchecked.luminances(BUTTON_INSIDE))
        self.assertGreaterEqual(contrast(face, glyph), 4.5, "the caption on the button's face")
        black = luminance(unchecked.pixel(*DIALOG_BLACK))
        box = statistics.median(unchecked.luminances(BOX_INSIDE))
        self.assertGreaterEqual(contrast(box, black), 3, "the box on the black dialog")

        self.desktop.xdotool("key", "alt+v")
        checked = wait_for(lambda: self.differs(dialog, unchecked, BOX_INSIDE), "the box checked")
        self.save(checked, theme + " checked")
        mark = min(checked.luminances(BOX_INSIDE))
        self.assertGreaterEqual(contrast(box, mark), 3, "the mark in the box")

        # The keyboard focus leaves the check box for the button.
        self.desktop.xdotool("key", "Tab")
        focused = wait_for(lambda: self.differs(dialog, checked, DIALOG_OK_BUTTON),
                           "the button focused")
        self.save(focused, theme + " button focused")
        for name, area in (("button", DIALOG_OK_BUTTON), ("check box", CHECK_BOX)):
            self.assertGreaterEqual(focused.changed(checked, area), 2 * area[3],
                                    f"the focus frame of the {name} shows")

    def test_panel_keeps_its_colours(self):
        for theme, (env, config) in self.themes.items():
            with self.subTest(theme):
                panel = self.start_themed(env, config)
                self.addCleanup(self.end, panel)
                shot = wait_for(lambda: self.painted(panel.window), "the panel painted")
                self.save(shot, theme + " panel")
                self.assertEqual(shot.pixel(*FREE_SURFACE), (0, 0, 0))
                self.assertIn((255, 255, 255), shot.pixels(LABEL), "the time in white")
                row = shot.pixels(METER_TOP_ROW)
                self.assertEqual(row[0], PURPLE)
                self.assertLessEqual(set(row), {PURPLE, SILVER})
                self.end(panel)

    def test_desktop_theme_only_when_named(self):
        """Under GNOME Qt would load GTK's theme plugin, which changes nothing the
        pinned windows show: it is loaded only when the user names it, and the
        dialog looks the same, to the pixel, either way."""
        dialogs = []
        for env, loaded in (({"XDG_CURRENT_DESKTOP": "GNOME"}, False),
                            ({"XDG_CURRENT_DESKTOP": "GNOME", "QT_QPA_PLATFORMTHEME": "gtk3"},
                             True)):
            panel = self.desktop.start_panel(**env)
            try:
                self.desktop.click(panel.window, *FREE_SURFACE)
                dialog = self.desktop.wait_window(DIALOG)
                dialogs.append(wait_for(lambda: self.painted(dialog), "the dialog painted"))
                self.assertEqual(self.loads(panel, "libqgtk3"), loaded, env)
            finally:
                self.end(panel)
        self.save(dialogs[0], "GNOME dialog")
        self.save(dialogs[1], "GNOME dialog with gtk3")
        self.assertEqual(dialogs[0].rgb, dialogs[1].rgb)

    @unittest.skipUnless(BREEZE_INSTALLED, "Plasma's Breeze style for Qt 6 is installed")
    def test_plasma_dialog_in_breeze_once_opened(self):
        """Under Plasma 6 the dialog shows Breeze's shapes, the default button in
        its active look, to the pixel as with Breeze named by the user and as
        through Plasma's theme; the idle panel loads no style until then, and
        looks the same after. A style the user names is kept."""
        panel = self.desktop.start_panel(**PLASMA)
        try:
            idle = wait_for(lambda: self.painted(panel.window), "the panel painted")
            self.assertFalse(self.loads(panel, BREEZE), "a style loaded by the idle panel")
            plasma = self.open_dialog(panel, self.default_button_active)
            self.assertTrue(self.loads(panel, BREEZE), "Breeze loaded for the dialog")
            self.desktop.xdotool("key", "Return")
            wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog closed")
            # Above the time and the meter, which may change meanwhile.
            above = 3 * idle.width * LABEL[1]
            after = Shot(self.desktop, panel.window)
            self.assertTrue(after.rgb[:above] == idle.rgb[:above], "the panel after the dialog")
        finally:
            self.end(panel)
        self.save(plasma, "Plasma dialog")
        # Each: the environment, Plasma's settings, whether the dialog is Breeze's.
        cases = {"Breeze named": ({"QT_STYLE_OVERRIDE": "Breeze"}, None, True),
                 "Fusion named": ({"QT_STYLE_OVERRIDE": "Fusion"}, None, False),
                 "Fusion chosen in Plasma's settings": ({}, "[KDE]\nwidgetStyle=Fusion\n", False)}
        if PLASMA_THEME_INSTALLED:
            cases["Plasma's theme"] = ({"QT_QPA_PLATFORMTHEME": "kde"}, None, True)
        for name, (env, settings, breeze) in cases.items():
            with self.subTest(name):
                panel = self.start_themed({**PLASMA, **env}, settings and ("kdeglobals", settings))
                try:
                    if breeze:
                        self.open_dialog(panel, lambda shot: shot.rgb == plasma.rgb)
                    else:
                        other = self.open_dialog(panel, lambda shot: True)
                        self.assertTrue(other.rgb != plasma.rgb, "the dialog in Breeze's shapes")
                        self.assertFalse(self.loads(panel, BREEZE), "Breeze beside another style")
                finally:
                    self.end(panel)
                    if settings:
                        os.remove(os.path.join(self.desktop.config, "kdeglobals"))

    def open_dialog(self, panel, settled):
        """The dialog's shot once it is active, painted and `settled` holds."""
        self.desktop.click(panel.window, *FREE_SURFACE)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)

        def shot():
            painted = self.painted(dialog)
            return painted if painted and settled(painted) else None
        return wait_for(shot, "the dialog painted as expected")

    @staticmethod
    def default_button_active(shot):
        """Breeze tints the face of an active window's default button with the
        highlight colour."""
        red, _, blue = (statistics.median(channel) for channel in zip(*shot.pixels(BUTTON_INSIDE)))
        return blue - red >= 20

    @staticmethod
    def loads(panel, library):
        """Whether the panel's process has the library mapped."""
        with open(f"/proc/{panel.process.pid}/maps") as maps:
            return library in maps.read()

    def end(self, panel):
        """Ends the panel with its windows, so that the next one's are the only ones."""
        if panel.alive():
            panel.process.kill()
        panel.process.wait()
        wait_for(lambda: not self.desktop.windows(DIALOG) and not self.desktop.windows("Orbiphon"),
                 "the windows to go")

    def painted(self, window):
        """A shot once the window shows more than its background."""
        shot = Shot(self.desktop, window)
        return shot if len(set(shot.rgb[i:i + 3] for i in range(0, len(shot.rgb), 3 * 7))) > 4 \
            else None

    def differs(self, window, before, area):
        shot = Shot(self.desktop, window)
        return shot if shot.changed(before, area) else None


if __name__ == "__main__":
    unittest.main()
