#pragma once

#include <QMargins>

class QWidget;

// Tiling window managers (sway, i3, dwm) know no stay-on-top state and lay
// out every window whose size is not fixed. True when the X11 window manager
// announces its states without the above state; false off X11.
bool windowManagerTiles();

// The frame the window manager drew round a shown window: the outer size less
// the client area.
QMargins frameMargins(const QWidget* window);
