"""tools/release-archive: the committed tree alone, the same bytes each time."""

import os
import shutil
import subprocess
import tarfile
import tempfile
import unittest

SOURCE = os.environ.get("ORBIPHON_SOURCE_DIR", "")


def git(*args):
    return subprocess.run(["git", "-C", SOURCE, *args], capture_output=True, text=True,
                          check=True).stdout


class ReleaseArchiveTest(unittest.TestCase):
    def setUp(self):
        if not shutil.which("git"):
            self.skipTest("git is not installed")
        if subprocess.run(["git", "-C", SOURCE, "rev-parse", "HEAD"],
                          capture_output=True).returncode != 0:
            self.skipTest("not a git checkout (an unpacked archive, for one)")

    def make(self, folder):
        result = subprocess.run([os.path.join(SOURCE, "tools/release-archive"), "HEAD", folder],
                                capture_output=True, text=True, check=True)
        return result.stdout.strip()

    def test_holds_the_commit_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            archive = self.make(first)
            version = subprocess.run(["dpkg-parsechangelog", "-l",
                                      os.path.join(SOURCE, "debian/changelog"), "-S", "Version"],
                                     capture_output=True, text=True, check=True).stdout.strip()
            self.assertEqual(os.path.basename(archive), f"orbiphon-{version}.tar.xz")
            with tarfile.open(archive) as tar:
                files = {member.name for member in tar.getmembers() if not member.isdir()}
            prefix = f"orbiphon-{version}/"
            self.assertEqual(files, {prefix + path for path in git("ls-tree", "-r", "--name-only", "HEAD").splitlines()})
            with open(archive, "rb") as one, open(self.make(second), "rb") as other:
                self.assertTrue(one.read() == other.read(), "two archives of HEAD differ")


if __name__ == "__main__":
    unittest.main()
