#pragma once

#include <QByteArray>

// Qt's Wayland backend cannot keep a window above others, so in a Wayland
// session that also offers X11 (XWayland) the panel asks for the X11 backend,
// where the window manager honours the stay-on-top state. A platform the user
// chose is kept. Returns the platform to ask for, or empty for Qt's own choice.
QByteArray QtPlatformFor(const QByteArray& waylandDisplay, const QByteArray& display,
                         const QByteArray& chosenPlatform);

// Applies QtPlatformFor and the X11 drawing choice to the environment;
// constructed before QApplication, which reads both once.
struct TWindowSystemChoice
{
    TWindowSystemChoice();
};

// Tiling window managers (sway, i3, dwm) know no stay-on-top state and lay
// out every window whose size is not fixed. True when the X11 window manager
// announces its states without the above state; false off X11.
bool WindowManagerTiles();
