#pragma once

#include <QMargins>

class QWidget;

// Whether the program runs on Qt's Wayland platform.
bool onWayland();

// Whether a window keeps the size the program puts back only when it is fixed
// (minimum = maximum): tiling window managers (sway, i3, dwm) lay out every other
// window, and a Wayland client cannot size its window against the compositor.
bool windowSizeMustBeFixed();

// Whether the window system can be asked to keep a window above the others:
// the standard Wayland shell has no such request.
bool windowSystemKeepsAbove();

// The frame the window manager drew round a shown window: the outer size less
// the client area.
QMargins frameMargins(const QWidget* window);
