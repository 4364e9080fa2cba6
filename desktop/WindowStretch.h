#pragma once

class QWindow;

// A window manager stretches a window over the screen on a request from the
// user or a pager: maximized on one axis or both, or full screen. Qt tells a
// maximize only of both axes, so on X11 these read and change the window
// manager's own states.

// True when the window is stretched in any of these ways.
bool windowStretched(const QWindow* window);

// Asks the window manager to take those states back, as a pager would; it puts
// back the place and size the window had before.
void unstretchWindow(QWindow* window);
