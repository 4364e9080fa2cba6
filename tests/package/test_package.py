"""The Debian package and the installed tree, built from this source tree by
tools/build-deb in a release configuration of their own, as a user gets them."""

import glob
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from harness import Desktop, make_tone, wait_for

SOURCE = os.environ.get("ORBIPHON_SOURCE_DIR", "")
BUILD = os.environ.get("ORBIPHON_PACKAGE_BUILD", "")
GENERATOR = os.environ.get("ORBIPHON_GENERATOR", "Unix Makefiles")

APP_ID = "org.example.Orbiphon"
PROGRAM = "./usr/lib/orbiphon/orbiphon"
SOUND_LIST = "/etc/orbiphon/sounds.lst"
INSTALLED_FILES = [
    PROGRAM,
    "." + SOUND_LIST,
    "./usr/lib/orbiphon/sounds.lst -> " + SOUND_LIST,
    "./usr/bin/orbiphon -> ../lib/orbiphon/orbiphon",
    f"./usr/share/applications/{APP_ID}.desktop",
    f"./usr/share/orbiphon/autostart/{APP_ID}.desktop",
    f"./usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"./usr/share/icons/hicolor/32x32/apps/{APP_ID}.png",
    f"./usr/share/icons/hicolor/48x48/apps/{APP_ID}.png",
    f"./usr/share/icons/hicolor/64x64/apps/{APP_ID}.png",
    f"./usr/share/icons/hicolor/128x128/apps/{APP_ID}.png",
    f"./usr/share/icons/hicolor/256x256/apps/{APP_ID}.png",
    f"./usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "./usr/share/man/man1/orbiphon.1.gz",
    "./usr/share/doc/orbiphon/copyright",
    "./usr/share/doc/orbiphon/changelog.gz",
]
# Loaded at run time or read as data.
RUN_DEPENDENCIES = {
    "qt6-qpa-plugins", "qt6-wayland", "libcanberra-pulse", "sound-theme-freedesktop",
    "fonts-dejavu-core", "fonts-dejavu-extra",
}
# Linked (Xft draws the clock on X11), or (the sound library) loaded with the first sound.
LIBRARIES = ("libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6", "libXft.so.2",
             "libcanberra.so.0")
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
        cls.work = tempfile.mkdtemp(prefix="orbiphon-package-")
        run(os.path.join(SOURCE, "tools", "build-deb"), BUILD, cls.work,
            env={**os.environ, "CMAKE_GENERATOR": GENERATOR})
        (cls.deb,) = glob.glob(os.path.join(cls.work, "orbiphon_*.deb"))
        # The same tree as a later version, to upgrade to.
        cls.version = run("dpkg-deb", "-f", cls.deb, "Version").strip()
        later = os.path.join(cls.work, "later")
        run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", later,
            "-R", cls.version + "+1")
        (cls.later_deb,) = glob.glob(os.path.join(later, "orbiphon_*.deb"))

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

    def test_lintian_finds_nothing(self):
        # Every tag fails, informational and pedantic ones too: among them are
        # the hardening flags (fortify, bind-now) and what the strip leaves.
        run("lintian", "-I", "--pedantic", "--fail-on", "error,warning,info,pedantic",
            "--tag-display-limit", "0", self.deb)

    def test_program_protects_its_stack(self):
        # The hardening flag lintian does not check.
        program = os.path.join(self.staged("dpkg-deb"), PROGRAM)
        called = {line.split()[-1].split("@")[0]
                  for line in run("nm", "--dynamic", "--undefined-only", program).splitlines()}
        self.assertTrue("__stack_chk_fail" in called, "built without the stack protector")

    def test_desktop_entries_are_valid_and_resolve(self):
        root = self.staged("dpkg-deb")
        for entry in (f"usr/share/applications/{APP_ID}.desktop",
                      f"usr/share/orbiphon/autostart/{APP_ID}.desktop"):
            with self.subTest(entry):
                entry = os.path.join(root, entry)
                result = subprocess.run(["desktop-file-validate", entry], capture_output=True,
                                        text=True)
                self.assertEqual((result.returncode, result.stdout), (0, ""))
                keys = dict(line.strip().split("=", 1) for line in open(entry, encoding="utf-8")
                            if "=" in line)
                # Autostart runs it as it stands: no file or address to fill in.
                self.assertNotIn("%", keys["Exec"])
                program = keys["Exec"].split()[0]
                self.assertTrue(os.access(os.path.join(root, "usr/bin", program), os.X_OK))
                self.assertEqual(keys["Icon"], APP_ID)
        self.assertIn("Categories=Utility;\n",
                      open(os.path.join(root, f"usr/share/applications/{APP_ID}.desktop")).read())
        self.assertTrue(glob.glob(os.path.join(root, f"usr/share/icons/hicolor/*/apps/{APP_ID}.*")))

    def test_metainfo_is_valid_and_names_this_release(self):
        root = self.staged("dpkg-deb")
        metainfo = os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                                capture_output=True, text=True)
        report = result.stdout + result.stderr
        self.assertEqual(result.returncode, 0, report)
        self.assertFalse([line for line in report.splitlines() if line[:2] in ("E:", "W:")], report)

        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        (launchable,) = component.findall("launchable")
        self.assertTrue(os.path.exists(os.path.join(root, "usr/share/applications", launchable.text)))
        for binary in component.findall("provides/binary"):
            self.assertTrue(os.access(os.path.join(root, "usr/bin", binary.text), os.X_OK))
        languages = {name.get("{http://www.w3.org/XML/1998/namespace}lang")
                     for name in component.findall("summary")}
        self.assertEqual(languages, {None, "de"})
        releases = [release.get("version") for release in component.findall("releases/release")]
        self.assertEqual(releases[0], self.version, "the newest release comes first")

    def test_installed_program_plays_from_its_list(self):
        with Desktop(sound=True) as desktop:
            root = self.staged("cmake-install")
            # A plain install keeps the list itself beside the program.
            self.assertFalse(os.path.islink(os.path.join(root, "usr/lib/orbiphon/sounds.lst")))
            panel = desktop.start_panel(executable=os.path.join(root, "usr/bin/orbiphon"))
            with SoundEvents(desktop) as events:
                desktop.click(panel.window, *BADGE)
                # A sink input starts only once an entry was taken from the
                # list; a missing list shows an error box instead.
                wait_for(lambda: "'new' on sink-input" in events(), "a sound to start")
            self.assertEqual(panel.close(), 0)

    def test_upgrade_keeps_the_edited_sound_list(self):
        if os.geteuid() != 0:
            self.skipTest("dpkg installs into a root of its own as root only")
        root = tempfile.mkdtemp(prefix="orbiphon-dpkg-", dir=self.work)
        for folder in ("info", "updates"):
            os.makedirs(os.path.join(root, "var/lib/dpkg", folder))
        open(os.path.join(root, "var/lib/dpkg/status"), "w").close()
        # The libraries it depends on are the machine's, not the root's.
        dpkg = ["dpkg", f"--root={root}", "--force-depends"]
        run(*dpkg, "--install", self.deb)

        with Desktop(sound=True) as desktop:
            tone = os.path.join(desktop.root, "edited.wav")
            make_tone(tone)
            sound_list = os.path.join(root, SOUND_LIST.lstrip("/"))
            with open(sound_list, "w") as edited:
                edited.write(tone + "\n")
            run(*dpkg, "--install", self.later_deb)
            with open(sound_list) as kept:
                self.assertEqual(kept.read(), tone + "\n")
            installed = run("dpkg-query", f"--admindir={root}/var/lib/dpkg", "--show",
                            "--showformat=${Version}\n${Conffiles}", "orbiphon")
            self.assertEqual(installed.split()[:2], [self.version + "+1", SOUND_LIST])

            panel = desktop.start_panel(executable=self.in_root(root, "usr/bin/orbiphon"))
            desktop.click(panel.window, *BADGE)
            desktop.wait_playing("media.filename", tone)
            self.assertEqual(panel.close(), 0)

        run(*dpkg, "--purge", "orbiphon")
        self.assertFalse(os.path.exists(os.path.join(root, "etc/orbiphon")))

    def in_root(self, root, program):
        """A command that runs the root's program as if the root were installed:
        the root's /etc over the machine's, in a mount namespace of its own, so
        that the link beside the program finds the root's sound list."""
        command = os.path.join(root, "run-" + os.path.basename(program))
        with open(command, "w") as script:
            script.write("#!/bin/sh\n" + shlex.join([
                "exec", "unshare", "--mount", "--propagation", "private", "sh", "-c",
                'mount -t overlay overlay -o "lowerdir=$1/etc:/etc" /etc && exec "$1/$2"',
                "sh", root, program]) + "\n")
        os.chmod(command, 0o755)
        return command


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
