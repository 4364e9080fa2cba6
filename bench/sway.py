"""A Wayland-only desktop the benchmark runs on: the end-to-end tests' headless
sway without XWayland, where the panel runs on Qt's Wayland platform and sway
is its display server, as the X server is on the X desktops."""

import os
import re
import subprocess
import time
from collections import Counter

import wayland  # the end-to-end tests' compositors: bench/run puts tests/e2e on the path
from progress import progress
from session import plain, stop
from table import markdown

SETTLE_S = 3  # after the start, before the panel's messages are counted
# A line of libwayland's log (WAYLAND_DEBUG): "[time] -> wl_surface@9.commit()"
# for a request, "[time] wl_buffer@27.release()" for an event; from 1.23 on
# with the queue's name first and "#" before the object's id.
MESSAGE = re.compile(r"\[ *[\d.]+\] +(?:\{[^}]*\} +)?(-> +)?(\w+)[@#]\d+\.(\w+)\(")
# The calls that show how the messages travel: sendmsg flushes requests,
# recvmsg reads what the compositor sent since the last read, poll (ppoll on
# Debian 13) and futex are where Qt's threads wait.
SOCKET_CALLS = ("sendmsg", "recvmsg", "poll", "ppoll", "futex")
# A call's line in strace's log, whole or resumed: "PID name(...) = 32" or
# "PID <... name resumed>...) = -1 EAGAIN".
CALL = re.compile(r"\d+ +(?:<\.\.\. )?(\w+)(?:\(| resumed>)(?!.*<unfinished \.\.\.>$).*= (-?\d+)")


class Sway(wayland.SwayWithoutX):
    def _base_env(self):
        return plain(super()._base_env())

    def _start_compositor(self):
        display = super()._start_compositor()
        # The panel joins the compositor's session bus, as in a desktop session.
        self.session_bus = self._reported_session()["DBUS_SESSION_BUS_ADDRESS"]
        return display

    def start_panel(self, executable, cwd=None, **env):
        # When run as root, sway and the panel run as a user who may not enter
        # the build's folder.
        return super().start_panel(self.program_for_others(executable), cwd, **env)

    def compositor_pid(self):
        # sway names its socket sway-ipc.UID.PID.sock.
        return int(re.search(r"\.(\d+)\.sock$", self.sway_socket).group(1))


def messages(program, env, seconds):
    """What an idle panel exchanges with sway each second: its requests and
    the events it gets, by interface and name, from libwayland's own log, and
    the system calls that carry them and wait for them. The panel runs alone
    under a sway of its own, as the log slows it."""
    progress(f"the Wayland messages of the panel under sway, {seconds} s, then its socket calls, {seconds} s")
    with Sway() as desktop:
        panel = desktop.start_panel(program, WAYLAND_DEBUG="1", **env)
        log = os.path.join(desktop.root, os.path.basename(program) + ".log")
        time.sleep(SETTLE_S)
        start = os.path.getsize(log)
        time.sleep(seconds)
        with open(log, errors="replace") as file:
            file.seek(start)
            found = Counter((("request" if match[1] else "event"), f"{match[2]}.{match[3]}")
                            for match in map(MESSAGE.match, file) if match)
        calls = _socket_calls(desktop, panel.process.pid, seconds)
    return ({key: count / seconds for key, count in found.items()},
            {call: count / seconds for call, count in calls.items()})


def _socket_calls(desktop, pid, seconds):
    """SOCKET_CALLS made by all the threads of `pid` over `seconds`, and the
    reads that brought something: one for each batch of messages read."""
    log = os.path.join(desktop.root, f"socket-calls-{pid}.txt")
    tracer = subprocess.Popen(["strace", "-f", "-qq", "-o", log, "-e", "trace=" + ",".join(SOCKET_CALLS),
                               "-p", str(pid)], stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    stop(tracer)  # a tracer that attached detaches on a signal
    calls = Counter({call: 0 for call in SOCKET_CALLS})
    with open(log) as file:
        for match in map(CALL.match, file):
            if match:
                calls[match[1]] += 1
                calls["recvmsg that read"] += match[1] == "recvmsg" and int(match[2]) > 0
    return calls


def render_messages(per_second, calls):
    lines = [(kind, name, f"{rate:.2f}") for (kind, name), rate in
             sorted(per_second.items(), key=lambda item: (item[0][0] != "request", item[0][1]))]
    lines += [("system call, all threads (strace)", call, f"{rate:.2f}") for call, rate in calls.items()]
    return markdown(("the panel under sway, idle", "message", "per s"), lines, numeric=(2,))
