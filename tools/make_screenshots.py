"""Takes the README's screenshots of the panel and the dialog under a private
Xvfb with openbox: python3 tools/make_screenshots.py build/orbiphon"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Desktop  # noqa: E402

DOCS = os.path.join(os.path.dirname(__file__), "..", "docs")


def capture(desktop, window, name):
    left, right, top, bottom = desktop.frame_extents(window)
    x, y, width, height = desktop.geometry(window)
    shot = os.path.join(desktop.root, "screen.png")
    desktop.screenshot(shot)
    crop = f"{width + left + right}x{height + top + bottom}+{x - left}+{y - top}"
    subprocess.run(["convert", shot, "-crop", crop, "+repage", os.path.join(DOCS, name)],
                   check=True)


def main(program):
    with Desktop() as desktop:
        panel = desktop.start_panel(program, LC_ALL="de_DE.UTF-8")
        desktop.frame_extents(panel.window)
        time.sleep(1.5)  # let the first tick replace 00:00:00
        capture(desktop, panel.window, "panel.png")
        desktop.click(panel.window, 3, 3)
        dialog = desktop.wait_window("Orbiphon [Console]")
        # Ticked, so that the picture shows the check mark.
        desktop.xdotool("windowactivate", "--sync", dialog)
        desktop.xdotool("key", "alt+v")
        time.sleep(0.5)
        capture(desktop, dialog, "dialog.png")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
