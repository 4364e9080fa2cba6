"""The panel under a tiling compositor (sway), run by an unprivileged user as
sway demands: it floats at its own size instead of being laid out over the
screen, and its badge still plays."""

import json
import unittest

from harness import DesktopTest, ServerLog, wait_for
from wayland import SwayDesktop


class SwayTest(DesktopTest):
    desktop_class = SwayDesktop
    sound = True

    def panel_node(self, panel):
        """The compositor's own record of the panel's window."""
        def walk(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from walk(child)
        tree = json.loads(self.desktop.swaymsg("-t", "get_tree", "--raw"))
        return next((node for node in walk(tree) if node.get("window") == panel.window), None)

    def test_floats_at_its_size_and_plays_on_a_click(self):
        panel = self.desktop.start_panel()
        node = wait_for(lambda: self.panel_node(panel), "sway to manage the panel")
        self.assertEqual(node["type"], "floating_con")
        self.assertEqual((node["window_rect"]["width"], node["window_rect"]["height"]), (156, 143))
        self.assertEqual(self.desktop.geometry(panel.window)[2:], (156, 143))

        server = ServerLog(self.desktop)
        self.addCleanup(server.close)
        panel.click_badge()
        wait_for(server.new_sink_inputs, "the badge's sound on the null sink")

        self.assertEqual(self.desktop.close(panel), 0)


if __name__ == "__main__":
    unittest.main()
