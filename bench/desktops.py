"""The desktops the panel is measured on, as their users run it: each sets in
the program's environment what that desktop's session sets (the rest of the
caller's own session is left out, session.plain), on the benchmark's X server
and window manager, or under sway without X. With a font set, a desktop row
also sees a desktop's usual fonts besides the machine's.

A row is written DESKTOP or DESKTOP+FONTS, e.g. `gnome+all-noto`."""

import glob
from dataclasses import dataclass

from fonts import FONT_SETS, MACHINE


@dataclass(frozen=True)
class Desktop:
    name: str  # as rows are written
    label: str  # as tables show it
    env: tuple  # (variable, value) pairs its session sets
    on_sway: bool = False
    needs: str = ""  # a file pattern that must match: the desktop's Qt 6 theme

    def available(self):
        return not self.needs or bool(glob.glob(self.needs))


def _x11(desktop, session, name):
    return (("XDG_CURRENT_DESKTOP", desktop), ("XDG_SESSION_DESKTOP", session), ("DESKTOP_SESSION", session),
            ("XDG_SESSION_TYPE", "x11"), *((("XDG_MENU_PREFIX", name + "-"),) if name else ()))


DESKTOPS = {desktop.name: desktop for desktop in (
    Desktop("bare", "bare (no desktop settings)", ()),
    Desktop("gnome", "GNOME-like", _x11("GNOME", "gnome", "gnome")),
    Desktop("xfce", "Xfce-like", _x11("XFCE", "xfce", "xfce")),
    # Plasma 6 on X11, with its Qt 6 platform theme (plasma-integration) and
    # the Breeze style: only where Debian packs them for Qt 6.
    Desktop("plasma", "Plasma 6", (*_x11("KDE", "plasma", ""), ("KDE_FULL_SESSION", "true"),
                                   ("KDE_SESSION_VERSION", "6"), ("KDE_APPLICATIONS_AS_SCOPE", "1")),
            needs="/usr/lib/*/qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so"),
    Desktop("sway", "sway, without X", (("XDG_CURRENT_DESKTOP", "sway"), ("XDG_SESSION_DESKTOP", "sway"),
                                        ("XDG_SESSION_TYPE", "wayland")), on_sway=True),
)}

DEFAULT_ROWS = "bare,gnome,xfce,plasma,sway,bare+noto,bare+all-noto,gnome+all-noto"


@dataclass(frozen=True)
class DesktopRow:
    desktop: Desktop
    fonts: str  # a name of FONT_SETS

    @property
    def name(self):
        return self.desktop.name + ("" if self.fonts == MACHINE else "+" + self.fonts)

    @property
    def is_bare(self):
        return self.name == "bare"


def parse_rows(text):
    """The bare row, then the rows named in `text` (comma-separated) whose
    desktop this machine has, each once; an unknown name is an error."""
    rows = [DesktopRow(DESKTOPS["bare"], MACHINE)]
    for word in filter(None, text.split(",")):
        desktop, _, fonts = word.partition("+")
        if desktop not in DESKTOPS or (fonts or MACHINE) not in FONT_SETS:
            raise ValueError(f"no desktop row {word!r}: desktops {', '.join(DESKTOPS)}; "
                             f"fonts {', '.join(FONT_SETS)}")
        if DESKTOPS[desktop].on_sway and fonts:
            raise ValueError(f"{word}: sway runs with the machine's fonts")
        row = DesktopRow(DESKTOPS[desktop], fonts or MACHINE)
        if row.desktop.available() and row not in rows:
            rows.append(row)
    return rows
