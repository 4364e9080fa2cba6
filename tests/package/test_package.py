"""The Debian package and the installed tree, built from this source tree in a
release configuration of their own, as a user gets them."""

import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import Desktop, wait_for

SOURCE = os.environ.get("ORBIPHON_SOURCE_DIR", "")
BUILD = os.environ.get("ORBIPHON_PACKAGE_BUILD", "")
GENERATOR = os.environ.get("ORBIPHON_GENERATOR", "Unix Makefiles")

PROGRAM = "./usr/lib/orbiphon/orbiphon"
INSTALLED_FILES = [
    PROGRAM,
    "./usr/lib/orbiphon/sounds.lst",
    "./usr/bin/orbiphon -> ../lib/orbiphon/orbiphon",
    "./usr/share/applications/orbiphon.desktop",
    "./usr/share/icons/hicolor/32x32/apps/orbiphon.png",
    "./usr/share/icons/hicolor/48x48/apps/orbiphon.png",
    "./usr/share/icons/hicolor/64x64/apps/orbiphon.png",
    "./usr/share/icons/hicolor/128x128/apps/orbiphon.png",
    "./usr/share/icons/hicolor/256x256/apps/orbiphon.png",
    "./usr/share/icons/hicolor/scalable/apps/orbiphon.svg",
    "./usr/share/man/man1/orbiphon.1.gz",
    "./usr/share/doc/orbiphon/copyright",
    "./usr/share/doc/orbiphon/changelog.gz",
]
# Loaded at run time or read as data.
RUN_DEPENDENCIES = {
    "qt6-qpa-plugins", "libcanberra-pulse", "sound-theme-freedesktop", "fonts-dejavu-core",
    "fonts-dejavu-extra",
}
# Linked, or (the sound library) loaded with the first sound.
LIBRARIES = ("libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6", "libcanberra.so.0")
BADGE = (78, 50)


def run(*argv, **kwargs):
    result = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(argv)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def owning_package(library):
    """The package of this release that holds a library (Debian 13 renamed some
    for 64-bit time, e.g. libqt6core6 to libqt6core6t64)."""
    return run("dpkg-query", "-S", f"*/{library}").split(":")[0]


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (SOURCE and BUILD):
            raise unittest.SkipTest("ORBIPHON_SOURCE_DIR and ORBIPHON_PACKAGE_BUILD name no tree")
        run("cmake", "-S", SOURCE, "-B", BUILD, "-G", GENERATOR, "-DCMAKE_BUILD_TYPE=Release")
        run("cmake", "--build", BUILD, "-j", str(os.cpu_count() or 1))
        cls.work = tempfile.mkdtemp(prefix="orbiphon-package-")
        run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.work)
        (cls.deb,) = glob.glob(os.path.join(cls.work, "orbiphon_*.deb"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).strip()

    def staged(self, how):
        """A root holding the installed tree, made the way `how` says."""
        root = tempfile.mkdtemp(prefix=f"orbiphon-{how}-", dir=self.work)
        if how == "cmake-install":
            run("cmake", "--install", BUILD, "--prefix", "/usr", env={**os.environ, "DESTDIR": root})
        else:
            run("dpkg-deb", "-x", self.deb, root)
        return root

    def test_file_list(self):
        listing = run("dpkg-deb", "-c", self.deb).splitlines()
        entries = {" ".join(line.split()[5:]): line.split()[:2] for line in listing}
        for path in INSTALLED_FILES:
            with self.subTest(path):
                self.assertIn(path, entries)
                self.assertEqual(entries[path][1], "root/root")
        self.assertEqual(entries[PROGRAM][0], "-rwxr-xr-x")

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "orbiphon")
        self.assertEqual(self.field("Section"), "utils")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^@<>]+@[^@<>]+>$")
        self.assertTrue(self.field("Description").startswith("badge panel"))
        # Each package of a dependency, alternatives included.
        depends = {choice.split()[0] for item in self.field("Depends").split(",")
                   for choice in item.split("|")}
        libraries = {owning_package(library) for library in LIBRARIES}
        self.assertLessEqual(libraries | RUN_DEPENDENCIES, depends)
        self.assertFalse({"libasan8", "libubsan1"} & depends, "a sanitizer build was packaged")

    def test_lintian_finds_no_error(self):
        report = subprocess.run(["lintian", "--no-tag-display-limit", self.deb],
                                capture_output=True, text=True).stdout
        errors = [line for line in report.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], report)

    def test_desktop_entry_is_valid_and_resolves(self):
        root = self.staged("dpkg-deb")
        entry = os.path.join(root, "usr/share/applications/orbiphon.desktop")
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout), (0, ""))
        keys = dict(line.split("=", 1) for line in open(entry, encoding="utf-8")
                    if "=" in line)
        self.assertEqual(keys["Categories"].strip(), "Utility;")
        self.assertTrue(os.access(os.path.join(root, "usr/bin", keys["Exec"].strip()), os.X_OK))
        self.assertTrue(glob.glob(os.path.join(
            root, "usr/share/icons/hicolor/*/apps", keys["Icon"].strip() + ".*")))

    def test_installed_program_plays_from_its_list(self):
        for how in ("cmake-install", "dpkg-deb"):
            with self.subTest(how), Desktop(sound=True) as desktop:
                root = self.staged(how)
                panel = desktop.start_panel(executable=os.path.join(root, "usr/bin/orbiphon"))
                with SoundEvents(desktop) as events:
                    desktop.click(panel.window, *BADGE)
                    # A sink input starts only once an entry was taken from the
                    # list; a missing list shows an error box instead.
                    wait_for(lambda: "'new' on sink-input" in events(), "a sound to start")
                self.assertEqual(panel.close(), 0)


class SoundEvents:
    """What the sound server reports from now on (`pactl subscribe`)."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.path = os.path.join(desktop.root, "pactl-subscribe")

    def __enter__(self):
        with open(self.path, "w") as out:
            self.process = subprocess.Popen(["pactl", "subscribe"], env=self.desktop.env(),
                                            stdout=out, stderr=subprocess.DEVNULL)
        # A change of our own shows when the subscription has begun.
        wait_for(lambda: self.desktop.run(["pactl", "set-sink-mute", "null", "toggle"]) and
                 "on sink #" in self(), "the subscription to start")
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        return False

    def __call__(self):
        with open(self.path) as recorded:
            return recorded.read()


if __name__ == "__main__":
    unittest.main()
