"""Session restore: a session manager of the test's own records the panel's
restart command at a save, ends the panel and runs the command under a fresh
manager at the next "login"; the panel comes back once, with its setting. A
panel started from the autostart entry asks not to be restarted, so a login
that restores the session and runs the autostart entry still starts one. The
same save and restore under xsm, the X session manager Debian ships."""

import os
import queue
import re
import shlex
import subprocess
import threading
import unittest

from harness import ORBIPHON, TIMEOUT, DesktopTest, wait_for

SESSION_MANAGER = os.environ.get("TEST_SESSION_MANAGER", "")
AUTOSTART_ENTRY = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "autostart",
                               "org.example.Orbiphon.desktop")
RESTART_NEVER = "3"


class SessionManager:
    """The test's manager: its lines, read as they come, and its commands."""

    def __init__(self, desktop):
        self.process = subprocess.Popen([SESSION_MANAGER], env=desktop.env(), text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self._lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()
        self.address = self.wait(r"listening (\S+)").group(1)

    def _read(self):
        for line in self.process.stdout:
            self._lines.put(line.rstrip("\n"))

    def wait(self, pattern):
        """The first line not yet waited for that matches, skipping others."""
        def matched():
            while True:
                try:
                    line = self._lines.get(timeout=0.05)
                except queue.Empty:
                    return None
                self.seen.append(line)
                found = re.fullmatch(pattern, line)
                if found:
                    return found
        return wait_for(matched, f"the session manager to say {pattern!r}")

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def properties(self, client):
        """The last value of each property the client set."""
        values = {}
        for line in self.seen:
            kind, _, rest = line.partition(" ")
            if kind == "property" and rest.startswith(client + " "):
                name, *items = rest[len(client) + 1:].split("\t")
                values[name] = items
        return values

    def save(self, client):
        """A shutdown save of the session: the client's properties then."""
        self.send("save")
        self.wait(rf"saved {re.escape(client)} 1")
        return self.properties(client)

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=TIMEOUT)


class SessionTest(DesktopTest):
    def setUp(self):
        super().setUp()
        if not SESSION_MANAGER:
            self.skipTest("TEST_SESSION_MANAGER names no program")
        with open(os.path.join(self.desktop.config, "ORBIPHON.INI"), "w") as settings:
            settings.write("[Options]\nStayOnTop=1\n")

    def manager(self):
        manager = SessionManager(self.desktop)
        self.addCleanup(manager.close)
        return manager

    def start(self, manager, argv, cwd):
        process = self.desktop._spawn(argv, cwd=cwd, env=self.desktop.env(
            QT_QPA_PLATFORM="xcb", SESSION_MANAGER=manager.address))
        client = manager.wait(r"register (\S+) (new|restored)")
        return process, client.group(1), client.group(2)

    def save_and_end(self, manager, process, client):
        """The properties the save recorded; the panel ends as the session does."""
        properties = manager.save(client)
        manager.send("die")
        self.assertEqual(process.wait(timeout=TIMEOUT), 0)
        return properties

    def login(self, saved, autostart):
        """A new session as desktops start it: every saved client that did not
        ask otherwise is restarted with its command, and the autostart entry
        runs. Returns once each panel started shows."""
        manager = self.manager()
        commands = [properties["RestartCommand"] for properties in saved
                    if properties["RestartStyleHint"] != [RESTART_NEVER]]
        for command in commands + [autostart]:
            self.start(manager, command, self.desktop.home)
        wait_for(lambda: len(self.panels()) == len(commands) + 1, "every panel started")

    def autostart_command(self):
        with open(AUTOSTART_ENTRY) as entry:
            exec_line = next(line for line in entry if line.startswith("Exec="))
        name, *arguments = shlex.split(exec_line[len("Exec="):])
        self.assertEqual(name, "orbiphon")
        return [ORBIPHON, *arguments]

    def panels(self):
        return self.desktop.windows("Orbiphon")

    def test_restored_from_any_folder_with_its_setting(self):
        program = self.desktop.program_for_others()
        manager = self.manager()
        # As started from a terminal in the build folder.
        process, client, how = self.start(manager, ["./" + os.path.basename(program)],
                                          cwd=os.path.dirname(program))
        self.assertEqual(how, "new")
        self.desktop.wait_window("Orbiphon")
        command = self.save_and_end(manager, process, client)["RestartCommand"]
        self.assertEqual(command[0], program)
        self.assertEqual(command[1], "-session")
        self.assertTrue(command[2].startswith(client + "_"), command)

        restored = self.manager()
        process, again, how = self.start(restored, command, cwd=self.desktop.home)
        self.assertEqual((again, how), (client, "restored"))
        window = self.desktop.wait_window("Orbiphon")
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.xprop(window, "_NET_WM_STATE"),
                 "the restored panel on top")
        self.assertEqual(self.panels(), [window])
        self.assertIsNone(process.poll())

    def test_login_with_autostart_starts_one_panel(self):
        manager = self.manager()
        process, client, _ = self.start(manager, self.autostart_command(), self.desktop.home)
        self.desktop.wait_window("Orbiphon")
        saved = self.save_and_end(manager, process, client)
        self.assertEqual(saved["RestartStyleHint"], [RESTART_NEVER])
        wait_for(lambda: not self.panels(), "the panel to go")

        self.login([saved], self.autostart_command())
        self.assertEqual(len(self.panels()), 1)

    def test_xsm_saves_and_restores(self):
        with open(os.path.join(self.desktop.home, ".xsmstartup"), "w") as startup:
            startup.write(ORBIPHON + "\n")
        env = self.desktop.env(QT_QPA_PLATFORM="xcb")
        # A signal ends xsm's session as its Shutdown button does, with a save.
        xsm = self.desktop._spawn(["xsm"], env=env)
        self.desktop.wait_window("Orbiphon")
        xsm.terminate()
        self.assertEqual(xsm.wait(timeout=TIMEOUT), 0)
        wait_for(lambda: not self.panels(), "the panel to go")

        self.desktop._spawn(["xsm", "-session", "Default"], env=env)
        window = self.desktop.wait_window("Orbiphon")
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.desktop.xprop(window, "_NET_WM_STATE"),
                 "the restored panel on top")
        self.assertEqual(self.panels(), [window])

    def test_panel_started_by_hand_is_restarted(self):
        manager = self.manager()
        process, client, _ = self.start(manager, [ORBIPHON], self.desktop.home)
        self.desktop.wait_window("Orbiphon")
        saved = self.save_and_end(manager, process, client)
        self.assertNotEqual(saved["RestartStyleHint"], [RESTART_NEVER])


if __name__ == "__main__":
    unittest.main()
