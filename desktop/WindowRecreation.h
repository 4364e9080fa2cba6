#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>
#include <vector>

class QWindow;

// What the user sees of a native window that Qt is about to replace with a new
// one (it does when the window's flags change): the client area's place in
// device pixels, as Qt's scaled coordinates cannot say every one and a window
// manager may report its frame's place for the client's; and the states the
// user gave it through the window manager.
struct NativeWindowState
{
    std::optional<QPoint> clientAt;
    // Skip taskbar and pager, on all desktops, below others.
    std::vector<std::uint32_t> userStates;
    std::optional<std::uint32_t> desktop;
};

// Read from the window before it is replaced; empty off X11.
NativeWindowState nativeWindowState(const QWindow* window);

// Asks the window manager, as a pager would, to give the shown new native
// window the old one's place and states; with `onTop` "below others" is
// left out, since the two contradict.
void carryOverNativeWindowState(QWindow* window, const NativeWindowState& state, bool onTop);
