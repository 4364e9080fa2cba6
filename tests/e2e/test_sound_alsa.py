"""Without a sound server a click on the badge plays through ALSA: its default
device here writes what it is given into a file, so the test hears the tone."""

import array
import glob
import os
import shlex
import shutil
import unittest

from harness import ORBIPHON, DesktopTest, make_tone, wait_for

# The sound library's backends, one file each.
(BACKENDS,) = glob.glob("/usr/lib/*/libcanberra-0.30")
LATE_ALSA_THREAD_END = os.environ.get("LATE_ALSA_THREAD_END", "")


class AlsaSoundTest(DesktopTest):
    sound = "alsa"

    def setUp(self):
        super().setUp()
        self.folder = os.path.join(self.desktop.root, "program")
        os.makedirs(self.folder)
        self.program = shutil.copy(ORBIPHON, self.folder)

    def without_server_backend(self):
        """The program as it runs where libcanberra-pulse is not installed: the
        library's backend folder holds ALSA's alone, in a mount namespace of
        the program's own."""
        if os.geteuid() != 0:
            self.skipTest("hiding a backend takes a mount namespace, as root")
        alsa_only = os.path.join(self.desktop.root, "backends")
        os.makedirs(alsa_only, exist_ok=True)
        shutil.copy(os.path.join(BACKENDS, "libcanberra-alsa.so"), alsa_only)
        wrapper = os.path.join(self.desktop.root, "alsa-only")
        with open(wrapper, "w") as script:
            script.write("#!/bin/sh\n" + shlex.join([
                "exec", "unshare", "--mount", "--propagation", "private", "sh", "-c",
                'mount --bind "$1" "$2" && exec "$3"', "sh", alsa_only, BACKENDS,
                self.program]) + "\n")
        os.chmod(wrapper, 0o755)
        return wrapper

    def with_late_thread_end(self):
        """The program, to be started with the sound library's ALSA thread held
        on its way out (LATE_ALSA_THREAD_END)."""
        if not LATE_ALSA_THREAD_END:
            self.skipTest("LATE_ALSA_THREAD_END names no library")
        return self.program

    def heard(self):
        """The loudest sample the device has been given so far."""
        if not os.path.exists(self.desktop.alsa_output):
            return 0
        with open(self.desktop.alsa_output, "rb") as output:
            data = output.read()
        samples = array.array("h", data[:len(data) // 2 * 2])
        return max(map(abs, samples), default=0)

    def test_plays_through_alsa(self):
        tone = os.path.join(self.desktop.root, "tone.wav")
        make_tone(tone)
        listed = os.path.join(self.folder, "sounds.lst")
        shipped = os.path.join(os.path.dirname(ORBIPHON), "sounds.lst")
        cases = [
            # As a minimal system has it, and as the sound library picks.
            ("shipped list, no server backend", shipped, self.without_server_backend, {}),
            ("file, no server backend", None, self.without_server_backend, {}),
            # With the server backend installed the driver is named.
            ("file, driver named", None, lambda: self.program, {"CANBERRA_DRIVER": "alsa"}),
            # Ending while the sound plays, its thread slow to leave the backend.
            ("file, thread leaving late", None, self.with_late_thread_end,
             {"CANBERRA_DRIVER": "alsa", "LD_PRELOAD": LATE_ALSA_THREAD_END,
              "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"}),
        ]
        for name, sound_list, program, env in cases:
            with self.subTest(name):
                if sound_list:
                    shutil.copy(sound_list, listed)
                else:
                    with open(listed, "w") as entries:
                        entries.write(tone + "\n")
                if os.path.exists(self.desktop.alsa_output):
                    os.remove(self.desktop.alsa_output)
                panel = self.desktop.start_panel(program(), **env)
                panel.click_badge()
                # The tone's amplitude is 5 % of full scale, 1638.
                wait_for(lambda: self.heard() > 1000, "the sound on the ALSA device")
                self.assertEqual(panel.close(), 0)


if __name__ == "__main__":
    unittest.main()
