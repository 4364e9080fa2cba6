"""./run and ./test install what is missing through tools/packages.sh; as a
user without sudo they stop with one line that says what to run as root."""

import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.environ.get("ORBIPHON_SOURCE_DIR", ""), "tools", "packages.sh")
NOBODY = "65534"
# What the script calls, and nothing else: no sudo.
TOOLS = ("bash", "dpkg-query", "grep", "id")


class PackagesScriptTest(unittest.TestCase):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("taking an unprivileged user's rights needs root")
        folder = tempfile.TemporaryDirectory(prefix="orbiphon-path-")
        self.addCleanup(folder.cleanup)
        os.chmod(folder.name, 0o755)
        self.path = folder.name
        for tool in TOOLS:
            os.symlink(shutil.which(tool), os.path.join(self.path, tool))
        # A copy the user may read: the checkout can lie below a folder only
        # its owner may enter.
        self.script = shutil.copy(SCRIPT, self.path)

    def run_as_user(self, commands):
        """Runs commands after sourcing the script, as ./run does, as an
        unprivileged user."""
        return subprocess.run(
            [shutil.which("setpriv"), "--reuid", NOBODY, "--regid", NOBODY, "--clear-groups",
             os.path.join(self.path, "bash"), "-c", f'source "{self.script}"; {commands}', "./run"],
            env={"PATH": self.path}, capture_output=True, text=True, timeout=60)

    def test_without_sudo(self):
        missing = "orbiphon-no-such-package"
        cases = {
            "missing packages": (f"ensure_packages bash {missing}; echo went on",
                                 "./run: packages are missing and sudo is not installed; "
                                 f"as root, run: apt-get install {missing}\n"),
            "a command as root": ("as_root locale-gen; echo went on",
                                  "./run: sudo is not installed; as root, run: locale-gen\n"),
        }
        for name, (commands, line) in cases.items():
            with self.subTest(name):
                result = self.run_as_user(commands)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (1, "", line))

    def test_nothing_missing_needs_no_root(self):
        result = self.run_as_user("ensure_packages bash grep; echo went on")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "went on\n", ""))


if __name__ == "__main__":
    unittest.main()
