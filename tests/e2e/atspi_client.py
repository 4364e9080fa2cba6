"""What an assistive tool finds of the panel over the AT-SPI bus, run as a
program of its own: the AT-SPI library keeps the first bus it meets for the life
of its process, and each test has a bus of its own.

    atspi_client.py panel|badge [--do INDEX]

prints, as JSON, the control's states and actions (name, description) and, with --do, whether the action was done and how long the call
took. Exits with 3 while the panel is not yet on the bus."""

import json
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The library marks the calls for an action's name and description deprecated,
# though their successors are not reachable through its Action interface; the
# warnings would bury a real error in the output.
warnings.simplefilter("ignore", DeprecationWarning)


def children(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield child


def panel():
    for application in children(Atspi.get_desktop(0)):
        for frame in children(application):
            if frame.get_role() == Atspi.Role.FRAME and frame.get_name() == "Orbiphon":
                return frame
    return None


def badge(frame):
    return next(child for child in children(frame)
                if child.get_role() == Atspi.Role.IMAGE and child.get_name() == "Orbiphon")


def main():
    target, rest = sys.argv[1], sys.argv[2:]
    frame = panel()
    if frame is None:
        sys.exit(3)
    control = frame if target == "panel" else badge(frame)
    states = control.get_state_set().get_states()
    report = {
        "states": [Atspi.StateType(state).value_nick for state in states],
        "actions": [[Atspi.Action.get_action_name(control, i),
                     Atspi.Action.get_action_description(control, i)]
                    for i in range(Atspi.Action.get_n_actions(control))],
    }
    if rest[:1] == ["--do"]:
        start = time.monotonic()
        report["done"] = Atspi.Action.do_action(control, int(rest[1]))
        report["seconds"] = time.monotonic() - start
    print(json.dumps(report))


if __name__ == "__main__":
    main()
