"""Files that block, never end or change underneath, and signals while the
panel starts: each case of the table says what the user sees, and every case
ends with the panel ended by a signal, cleanly (status 0) and at once."""

import os
import shutil
import signal
import stat
import threading
import unittest

from harness import DIALOG, ORBIPHON, TIMEOUT, DesktopTest, make_tone, wait_for

FREE_SURFACE = (3, 3)
SLOW_SYNC = os.environ.get("SLOW_SYNC", "")
# Memory a panel reading without end may take before the test stops it.
MEMORY_LIMIT = "hard_rss_limit_mb=1500"


class HostileFilesTest(DesktopTest):
    sound = True

    # -- what the cases share ----------------------------------------------------

    def case_folder(self, name):
        folder = os.path.join(self.desktop.root, name.replace(" ", "-"))
        os.makedirs(os.path.join(folder, "config"))
        return folder

    def start(self, folder, program=ORBIPHON, **env):
        env.setdefault("XDG_CONFIG_HOME", os.path.join(folder, "config"))
        panel = self.desktop.start_panel(program, **env)
        self.panels.append(panel)
        return panel

    def settings_path(self, folder):
        return os.path.join(folder, "config", "ORBIPHON.INI")

    def open_dialog(self, panel):
        self.desktop.click(panel.window, *FREE_SURFACE)
        dialog = self.desktop.wait_window(DIALOG)
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        return dialog

    def confirm(self, panel):
        """Opens the dialog and confirms it as it stands: the panel stays as it
        is, but a value such as 0x0 is written anew, as 0."""
        self.open_dialog(panel)
        self.desktop.xdotool("key", "Return")

    def close_dialog(self, panel):
        """Opens the dialog and closes it without confirming."""
        self.open_dialog(panel)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")

    def error_boxes(self, panel):
        return [window for window in self.desktop.windows("Orbiphon") if window != panel.window]

    def dismiss_error_box(self, panel):
        box = wait_for(lambda: self.error_boxes(panel), "the error box")[0]
        self.desktop.xdotool("windowactivate", "--sync", box)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: not self.error_boxes(panel), "the error box to close")

    def wait_dialog_closed(self, panel):
        wait_for(lambda: not self.desktop.windows(DIALOG), "the dialog to close")
        self.assertEqual(self.error_boxes(panel), [], "an error box came up")

    def end_with_signal(self, process, number=signal.SIGTERM, timeout=TIMEOUT):
        process.send_signal(number)
        self.assertEqual(process.wait(timeout=timeout), 0)

    def device(self, folder, name, minor):
        """A character device of the test's own (1, minor: 5 is zero, 3 null):
        the system's own must never be at stake."""
        path = os.path.join(folder, name)
        try:
            os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, minor))
        except PermissionError:
            self.skipTest("making a device needs root")
        return path

    # -- the cases ---------------------------------------------------------------

    def fifo_at_start(self, folder):
        """The panel appears, not on top; confirming shows the error box; the
        pipe stays a pipe."""
        os.mkfifo(self.settings_path(folder))
        panel = self.start(folder)
        self.confirm(panel)
        self.dismiss_error_box(panel)
        self.assertTrue(stat.S_ISFIFO(os.stat(self.settings_path(folder)).st_mode))
        self.end_with_signal(panel.process)

    def fifo_while_running(self, folder):
        """Confirming shows the error box and the panel goes on: its dialog
        opens again."""
        settings = self.settings_path(folder)
        with open(settings, "w") as file:
            file.write("[Options]\nStayOnTop=0x0\n")
        panel = self.start(folder)
        fifo = settings + ".fifo"
        os.mkfifo(fifo)
        os.replace(fifo, settings)
        self.confirm(panel)
        self.dismiss_error_box(panel)
        self.close_dialog(panel)
        self.end_with_signal(panel.process)

    def link_to_zero_device(self, folder):
        """The panel appears at once, not on top, without filling memory;
        confirming shows the error box; the device is left alone."""
        os.symlink(self.device(folder, "zero", 5), self.settings_path(folder))
        panel = self.start(folder, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":"
                           + MEMORY_LIMIT)
        self.confirm(panel)
        self.dismiss_error_box(panel)
        self.assertTrue(stat.S_ISCHR(os.stat(self.settings_path(folder)).st_mode))
        self.end_with_signal(panel.process)

    def sound_entry_swapped_for_fifo(self, folder):
        """Clicks while the entry is swapped for a pipe play the tone or the
        default sound; once it stays the tone, a click plays it, and SIGTERM ends
        the panel at once."""
        program = os.path.join(folder, "program")
        os.makedirs(program)
        program = shutil.copy(ORBIPHON, program)
        tone = os.path.join(folder, "tone.wav")
        make_tone(tone, seconds=5)
        entry = os.path.join(folder, "entry.wav")
        shutil.copy(tone, entry)
        with open(os.path.join(os.path.dirname(program), "sounds.lst"), "w") as sound_list:
            sound_list.write(entry + "\n")
        panel = self.start(folder, program)

        swapping = threading.Event()
        swapping.set()

        def swap():
            while swapping.is_set():
                os.link(tone, entry + ".tone")
                os.replace(entry + ".tone", entry)
                os.mkfifo(entry + ".fifo")
                os.replace(entry + ".fifo", entry)
            os.link(tone, entry + ".tone")
            os.replace(entry + ".tone", entry)

        swapper = threading.Thread(target=swap)
        swapper.start()
        try:
            for _ in range(50):
                panel.click_badge()
        finally:
            swapping.clear()
            swapper.join()
        # The dialog opening shows that the panel has taken every click.
        self.close_dialog(panel)
        stream = max([stream["number"] for stream in self.desktop.sink_inputs()], default=-1)
        panel.click_badge()
        self.desktop.wait_playing("media.name", entry, after=stream)
        self.end_with_signal(panel.process)

    def sound_server_hangs(self, folder):
        """A click waits for a sound server that no longer answers; confirming
        the dialog still stores the setting, and SIGTERM ends the panel within
        seconds, the file whole."""
        with open(self.settings_path(folder), "w") as file:
            file.write("[Options]\nStayOnTop=0x0\n")
        panel = self.start(folder)
        self.desktop.freeze_sound_server(True)
        try:
            panel.click_badge()
            self.confirm(panel)
            self.wait_dialog_closed(panel)
            # Well within the sound library's own wait for the server (30 s).
            self.end_with_signal(panel.process, timeout=15)
        finally:
            self.desktop.freeze_sound_server(False)
        with open(self.settings_path(folder)) as file:
            self.assertEqual(file.read(), "[Options]\nStayOnTop=0\n")

    def slowed_write(self, folder, edits):
        """Starts a panel whose settings writes wait in the middle, before the
        new file replaces the old one, and confirms the dialog. While each write
        waits, another program appends the next of `edits` to the file, until
        none is left."""
        if not SLOW_SYNC:
            self.skipTest("SLOW_SYNC names no library")
        settings = self.settings_path(folder)
        with open(settings, "w") as file:
            file.write("[Options]\nStayOnTop=0x0\n")
        mark = os.path.join(folder, "held")
        panel = self.start(folder, LD_PRELOAD=SLOW_SYNC, SLOW_SYNC_MARK=mark,
                           SLOW_SYNC_FOLDER=os.path.join(folder, "config"),
                           ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "")
                           + ":verify_asan_link_order=0")
        self.confirm(panel)
        holds = 0

        def written():
            nonlocal holds
            if os.path.exists(mark):
                if holds < len(edits):
                    with open(settings, "a") as file:
                        file.write(edits[holds])
                holds += 1
                os.remove(mark)
            return not self.desktop.windows(DIALOG) or self.error_boxes(panel)
        wait_for(written, "the write to end")
        return panel

    def delayed_concurrent_write(self, folder):
        """Another program's section, added while the panel writes its setting,
        is kept beside the setting; no error box."""
        panel = self.slowed_write(folder, ["\n[Other]\nMine=1\n"])
        self.wait_dialog_closed(panel)
        with open(self.settings_path(folder)) as file:
            self.assertEqual(file.read(), "[Options]\nStayOnTop=0\n\n[Other]\nMine=1\n")
        self.end_with_signal(panel.process)

    def file_changed_at_every_write(self, folder):
        """A file another program changes during every try shows the error box
        after a few tries, with the other program's changes kept."""
        edits = [f"; edit {number}\n" for number in range(12)]
        panel = self.slowed_write(folder, edits)
        self.dismiss_error_box(panel)
        with open(self.settings_path(folder)) as file:
            self.assertTrue(file.read().startswith("[Options]\nStayOnTop=0x0\n; edit 0\n"))
        self.end_with_signal(panel.process)

    def early_signal(self, folder):
        """SIGTERM, SIGINT or SIGHUP as soon as the panel has connected to the X
        server, before its window shows, end it as a later one does: status 0,
        no window left, no settings file written."""
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            process = self.desktop.spawn_panel(
                XDG_CONFIG_HOME=os.path.join(folder, "config"))
            descriptors = f"/proc/{process.pid}/fd"

            def connected():
                try:
                    return any(os.readlink(os.path.join(descriptors, name)).startswith("socket:")
                               for name in os.listdir(descriptors))
                except OSError:
                    return process.poll() is not None
            wait_for(connected, "the panel to connect", interval=0.001)
            process.send_signal(number)
            self.assertEqual(process.wait(timeout=TIMEOUT), 0, number.name)
        self.assertEqual(self.desktop.windows("Orbiphon"), [])
        self.assertEqual(os.listdir(os.path.join(folder, "config")), [])

    CASES = [
        ("settings file a pipe at start", fifo_at_start),
        ("settings file swapped for a pipe while running", fifo_while_running),
        ("settings file a link to a zero device", link_to_zero_device),
        ("sound entry swapped for a pipe while clicking", sound_entry_swapped_for_fifo),
        ("sound server hangs while a sound starts", sound_server_hangs),
        ("another program writes while the panel writes", delayed_concurrent_write),
        ("another program writes during every try", file_changed_at_every_write),
        ("signal before the event loop", early_signal),
    ]

    def test_hostile_cases(self):
        for name, case in self.CASES:
            self.panels = []
            with self.subTest(name):
                try:
                    case(self, self.case_folder(name))
                finally:
                    # A case that failed leaves no panel for the next.
                    for panel in self.panels:
                        if panel.alive():
                            panel.process.kill()
                            panel.process.wait()


if __name__ == "__main__":
    unittest.main()
