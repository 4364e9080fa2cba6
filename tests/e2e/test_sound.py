"""A click on the badge plays a sound through a real sound server: PulseAudio,
or PipeWire's PulseAudio server with ORBIPHON_SOUND_SYSTEM=pipewire."""

import os
import shutil
import subprocess
import unittest

from harness import ORBIPHON, TIMEOUT, DesktopTest, ServerLog, make_tone, wait_for

THEME = "/usr/share/sounds/freedesktop/stereo"
# Events of a sound theme of the test's own, long enough to be seen playing.
LONG_EVENTS = ("bell", "dialog-information", "dialog-warning")
SOUND_SYSTEM = os.environ.get("ORBIPHON_SOUND_SYSTEM", "pulseaudio")
# On PipeWire's server the sound library streams a whole file inside its play
# call: a sound plays to its end before the next one starts or the program ends.
stops_a_playing_sound = unittest.skipIf(
    SOUND_SYSTEM == "pipewire", "a playing sound cannot be stopped on PipeWire's server")


class SoundTest(DesktopTest):
    sound = SOUND_SYSTEM

    def setUp(self):
        super().setUp()
        root = self.desktop.root
        # The program in a folder of its own with its own list, started from
        # another folder that holds a list too.
        self.folder = self.make_folder("program")
        self.program = shutil.copy(ORBIPHON, self.folder)
        self.cwd = self.make_folder("elsewhere")
        self.data = self.make_folder("data")
        stereo = os.path.join(self.data, "sounds", "freedesktop", "stereo")
        os.makedirs(stereo)
        for event in LONG_EVENTS:
            make_tone(os.path.join(stereo, event + ".wav"))
        self.tone = os.path.join(root, "tone.wav")
        make_tone(self.tone)
        self.decoy = os.path.join(root, "decoy.wav")
        make_tone(self.decoy)
        self.write_list(self.cwd, self.decoy.encode())

    def make_folder(self, name):
        path = os.path.join(self.desktop.root, name)
        os.makedirs(path)
        return path

    def write_list(self, folder, *entries):
        with open(os.path.join(folder, "sounds.lst"), "wb") as list_file:
            list_file.write(b"".join(entry + b"\r\n" for entry in entries))

    def start(self, program=None, **env):
        env.setdefault("XDG_DATA_HOME", self.data)
        return self.desktop.start_panel(program or self.program, cwd=self.cwd, **env)

    def log(self, **env):
        log = ServerLog(self.desktop, **env)
        self.addCleanup(log.close)
        return log

    def test_fresh_build_plays_from_its_shipped_list(self):
        shipped = os.path.join(os.path.dirname(ORBIPHON), "sounds.lst")
        with open(shipped) as list_file:
            for entry in list_file.read().splitlines():
                self.assertTrue(os.path.exists(os.path.join(THEME, entry + ".oga")), entry)
        log = self.log()
        panel = self.desktop.start_panel(cwd=self.cwd)
        panel.click_badge()
        wait_for(log.new_sink_inputs, "a stream from the panel")

    @stops_a_playing_sound
    def test_entries_reach_the_server(self):
        shutil.copy(self.tone, os.path.join(self.cwd, "here.wav"))
        shutil.copy(self.tone, os.path.join(self.cwd, "Glöckchen.wav"))
        cases = [
            ("absolute file", self.tone.encode(), "media.name", self.tone),
            ("file in the working folder", b"here.wav", "media.name", "here.wav"),
            ("Windows-1252 name", "Glöckchen.wav".encode("cp1252"), "media.name",
             "Glöckchen.wav"),
            ("theme event in capitals", b"Dialog-Warning.WAV", "event.id", "dialog-warning"),
            ("system alias", b"SystemAsterisk", "event.id", "dialog-information"),
            ("name that plays nothing", b"no such sound", "event.id", "bell"),
            ("empty name", b"", "event.id", "bell"),
        ]
        panel = self.start()
        stream = -1
        for name, entry, key, value in cases:
            with self.subTest(name):
                self.write_list(self.folder, entry)
                panel.click_badge()
                stream = self.desktop.wait_playing(key, value, after=stream)

    def test_copied_program_reads_the_list_beside_itself(self):
        self.write_list(self.folder, self.tone.encode())
        panel = self.start()
        panel.click_badge()
        self.desktop.wait_playing("media.name", self.tone)

    @stops_a_playing_sound
    def test_press_released_outside_plays_nothing(self):
        self.write_list(self.folder, self.tone.encode())
        log = self.log()
        panel = self.start()
        panel.click_badge()
        wait_for(lambda: len(log.new_sink_inputs()) == 1, "the click's sound")
        self.desktop.xdotool("mousemove", "--window", panel.window, *panel.badge_spot())
        self.desktop.xdotool("mousedown", 1)
        self.desktop.xdotool("mousemove", 900, 700)
        self.desktop.xdotool("mouseup", 1)
        # The panel handles its events in order: closed, it has seen the release.
        self.assertEqual(panel.close(), 0)
        log.sync()
        self.assertEqual(len(log.new_sink_inputs()), 1)

    @stops_a_playing_sound
    def test_double_click_plays_one_sound(self):
        self.write_list(self.folder, self.tone.encode())
        log = self.log()
        panel = self.start()
        panel.click_badge()
        wait_for(lambda: len(log.new_sink_inputs()) == 1, "the first click's sound")
        panel.click_badge(repeat=2)
        self.assertEqual(panel.close(), 0)
        log.sync()
        self.assertEqual(len(log.new_sink_inputs()), 2)

    @stops_a_playing_sound
    def test_closing_while_a_sound_plays_ends_cleanly(self):
        self.write_list(self.folder, self.tone.encode())
        panel = self.start()
        panel.click_badge()
        self.desktop.wait_playing("media.name", self.tone)
        self.assertEqual(panel.close(), 0)
        wait_for(lambda: not self.desktop.sink_inputs(), "the sound to stop")

    def test_missing_list_shows_the_box(self):
        folder = self.make_folder("100%s %d %n")
        panel = self.start(shutil.copy(ORBIPHON, folder))
        panel.click_badge()
        box = wait_for(lambda: [window for window in self.desktop.windows("Orbiphon")
                                if window != panel.window], "the message box")[0]
        self.desktop.xdotool("windowactivate", "--sync", box)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: self.desktop.windows("Orbiphon") == [panel.window],
                 "the message box to close")
        self.assertTrue(panel.alive())
        self.assertEqual(self.desktop.sink_inputs(), [])

    def start_server(self, folder):
        """A sound server of the test's own, on a socket in `folder`."""
        socket = os.path.join(folder, "native")
        server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
             "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket}",
             "-L", "module-null-sink sink_name=null"],
            env=self.desktop.env(XDG_RUNTIME_DIR=folder, HOME=folder),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        self.addCleanup(server.wait, timeout=TIMEOUT)
        self.addCleanup(server.terminate)
        client = self.desktop.env(PULSE_SERVER="unix:" + socket)
        wait_for(lambda: subprocess.run(["pactl", "info"], env=client,
                                        capture_output=True).returncode == 0, "the sound server")
        return server

    def test_sound_server_started_later_is_used(self):
        folder = self.make_folder("late")
        os.chmod(folder, 0o700)
        late = {"PULSE_SERVER": "unix:" + os.path.join(folder, "native")}
        self.write_list(self.folder, self.tone.encode())
        panel = self.start(**late)
        panel.click_badge()

        server = self.start_server(folder)
        panel.click_badge()
        self.desktop.wait_playing("media.name", self.tone, **late)

        server.terminate()
        server.wait(timeout=TIMEOUT)
        self.start_server(folder)
        panel.click_badge()
        self.desktop.wait_playing("media.name", self.tone, **late)
        # The silent first click showed no message box.
        self.assertEqual(self.desktop.windows("Orbiphon"), [panel.window])


if __name__ == "__main__":
    unittest.main()
