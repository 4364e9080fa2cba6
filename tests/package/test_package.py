"""The Debian packages, built from this source tree by tools/build-deb as
Debian builds its own, and the tree `cmake --install` makes, as users get them."""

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
# The tree the tests were built in, the prefix it was configured for and the
# sound list's place under it.
CMAKE_BUILD = os.environ.get("ORBIPHON_BUILD_DIR", "")
PREFIX = os.environ.get("ORBIPHON_INSTALL_PREFIX", "/usr/local")
PREFIX_SOUND_LIST = os.environ.get("ORBIPHON_INSTALLED_SOUND_LIST", "/usr/local/etc/orbiphon/sounds.lst")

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
# Loaded at run time or read as data; without the recommended ones it starts
# and works (sound through ALSA, theme sounds from the desktop, X11).
RUN_DEPENDENCIES = {"qt6-qpa-plugins", "fonts-dejavu-core", "fonts-dejavu-extra"}
RECOMMENDS = {"libcanberra-pulse", "qt6-wayland", "sound-theme-freedesktop"}
# Linked, or (the sound library) loaded with the first sound.
# Xft draws the clock on X11.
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
        run(os.path.join(SOURCE, "tools", "build-deb"), BUILD, cls.work)
        (cls.deb,) = glob.glob(os.path.join(cls.work, "orbiphon_*.deb"))
        (cls.changes,) = glob.glob(os.path.join(cls.work, "orbiphon_*.changes"))
        cls.version = run("dpkg-deb", "-f", cls.deb, "Version").strip()
        cls.later_deb = cls.repacked_as(cls.version + "+1")

    @classmethod
    def repacked_as(cls, version):
        """The same package as another version, to upgrade to."""
        tree = os.path.join(cls.work, "repack")
        run("dpkg-deb", "-R", cls.deb, tree)
        control = os.path.join(tree, "DEBIAN", "control")
        with open(control) as fields:
            text = fields.read().replace(f"Version: {cls.version}\n", f"Version: {version}\n")
        with open(control, "w") as fields:
            fields.write(text)
        later = os.path.join(cls.work, f"orbiphon_{version}.deb")
        run("dpkg-deb", "--root-owner-group", "-b", tree, later)
        shutil.rmtree(tree)
        return later

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).strip()

    def staged(self):
        """A root holding the package's files."""
        root = tempfile.mkdtemp(prefix="orbiphon-dpkg-deb-", dir=self.work)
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
        depends, recommends = ({choice.split()[0] for item in self.field(name).split(",")
                                for choice in item.split("|")}
                               for name in ("Depends", "Recommends"))
        libraries = {owning_package(library) for library in LIBRARIES}
        self.assertLessEqual(libraries | RUN_DEPENDENCIES, depends)
        self.assertFalse(RECOMMENDS & depends)
        self.assertEqual(recommends, RECOMMENDS)
        self.assertFalse({"libasan8", "libubsan1"} & depends, "a sanitizer build was packaged")

    def test_installed_size_counts_the_files(self):
        # dpkg counts each file in whole KiB, and a little for each folder and link.
        root = self.staged()
        files = entries = 0
        for folder, folders, names in os.walk(root):
            entries += len(folders)
            for name in names:
                path = os.path.join(folder, name)
                if os.path.islink(path):
                    entries += 1
                else:
                    files += -(-os.path.getsize(path) // 1024)
        self.assertLessEqual(files, int(self.field("Installed-Size")))
        self.assertLessEqual(int(self.field("Installed-Size")), files + 2 * entries)

    def test_lintian_finds_nothing(self):
        # Every tag fails, informational and pedantic ones too, in the source
        # package and the binary ones: among them are the hardening flags
        # (fortify, bind-now) and what the strip leaves.
        # Standards-Version is Debian 12's policy, the oldest release built;
        # a newer release's lintian knows a newer one.
        run("lintian", "-I", "--pedantic", "--fail-on", "error,warning,info,pedantic",
            "--suppress-tags", "out-of-date-standards-version",
            "--tag-display-limit", "0", self.changes)

    def test_same_commit_builds_the_same_package(self):
        # Another folder, another umask, another time of day.
        again = tempfile.mkdtemp(prefix="orbiphon-again-", dir=self.work)
        old_umask = os.umask(0o077)
        try:
            run(os.path.join(SOURCE, "tools", "build-deb"), os.path.join(again, "elsewhere"), again)
        finally:
            os.umask(old_umask)
        for package in ("orbiphon", "orbiphon-dbgsym"):
            with self.subTest(package):
                name = f"{package}_{self.version}_amd64.deb"
                with open(os.path.join(self.work, name), "rb") as first, \
                        open(os.path.join(again, name), "rb") as second:
                    self.assertTrue(first.read() == second.read(), f"{name} differs")

    def test_autopkgtest_passes_on_the_package(self):
        root = self.staged()
        env = {key: value for key, value in os.environ.items() if key != "QT_QPA_PLATFORM"}
        env["PATH"] = os.path.join(root, "usr/bin") + ":" + env["PATH"]
        run(os.path.join(SOURCE, "debian/tests/smoke"), cwd=SOURCE, env=env)

    def test_program_protects_its_stack(self):
        # The hardening flag lintian does not check.
        program = os.path.join(self.staged(), PROGRAM)
        called = {line.split()[-1].split("@")[0]
                  for line in run("nm", "--dynamic", "--undefined-only", program).splitlines()}
        self.assertTrue("__stack_chk_fail" in called, "built without the stack protector")

    def test_desktop_entries_are_valid_and_resolve(self):
        root = self.staged()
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
                # English for everyone, German for German locales.
                for key in ("Name", "GenericName", "Comment"):
                    self.assertIn(f"{key}[de]", keys)
                    if key != "Name":
                        self.assertNotEqual(keys[key], keys[f"{key}[de]"], key)
        self.assertIn("Categories=Utility;\n",
                      open(os.path.join(root, f"usr/share/applications/{APP_ID}.desktop")).read())
        self.assertTrue(glob.glob(os.path.join(root, f"usr/share/icons/hicolor/*/apps/{APP_ID}.*")))

    def test_metainfo_is_valid_and_names_this_release(self):
        root = self.staged()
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

    def test_cmake_install_finds_its_sound_list_and_icons(self):
        if not CMAKE_BUILD:
            self.skipTest("ORBIPHON_BUILD_DIR names no build tree")
        root = tempfile.mkdtemp(prefix="orbiphon-cmake-install-", dir=self.work)
        run("cmake", "--install", CMAKE_BUILD, env={**os.environ, "DESTDIR": root})
        prefix = root + PREFIX
        sound_list = os.path.join(prefix, "lib/orbiphon/sounds.lst")
        self.assertEqual(os.path.realpath(sound_list), os.path.realpath(root + PREFIX_SOUND_LIST))
        entry = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
        with open(entry) as text:
            self.assertIn(f"Icon={APP_ID}\n", text.read())
        for size in ("32x32", "256x256"):
            self.assertTrue(os.path.isfile(os.path.join(prefix, f"share/icons/hicolor/{size}/apps/{APP_ID}.png")))
        manual = run("sh", "-c", 'gzip -dc "$1"', "sh", os.path.join(prefix, "share/man/man1/orbiphon.1.gz"))
        self.assertIn(PREFIX_SOUND_LIST, manual)

        with Desktop(sound=True) as desktop:
            panel = desktop.start_panel(executable=os.path.join(prefix, "bin/orbiphon"))
            with SoundEvents(desktop) as events:
                desktop.click(panel.window, *BADGE)
                # A sink input starts only once an entry was taken from the
                # list; a missing list shows an error box instead.
                wait_for(lambda: "'new' on sink-input" in events(), "a sound to start")
            self.assertEqual(panel.close(), 0)

        # The paths are the configured prefix's: another one is refused.
        refused = subprocess.run(["cmake", "--install", CMAKE_BUILD, "--prefix", root + "/elsewhere"],
                                 capture_output=True, text=True)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn(f"Configured for {PREFIX}:", refused.stdout + refused.stderr)
        self.assertFalse(os.path.exists(root + "/elsewhere/lib/orbiphon"))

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
            desktop.wait_playing("media.name", tone)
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
