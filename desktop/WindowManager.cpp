/*
 * Answers what the window system lets a window do, from Qt's platform name and, on X11, from the
 * states the window manager lists on the root window.
 */
#include "desktop/WindowManager.h"

#include "desktop/Xcb.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}

namespace {

// Tiling window managers announce their states without the above state.
bool windowManagerTiles()
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return false;
    // Both requests go out before either reply is awaited, which costs one round trip instead of
    // two.
    const auto supportedCookie = xcb::internAtom(connection, "_NET_SUPPORTED");
    const auto aboveCookie = xcb::internAtom(connection, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t supported = xcb::atomOf(connection, supportedCookie);
    const xcb_atom_t above = xcb::atomOf(connection, aboveCookie);
    if (supported == XCB_ATOM_NONE)
        return false;
    const auto atoms = xcb::atomList(connection, xcb::rootWindow(connection), supported);
    // A window manager that announces nothing is not taken for a tiling one.
    if (atoms.empty())
        return false;
    // An atom that does not exist yet cannot be in the list, so its absence also counts as not
    // announced.
    return above == XCB_ATOM_NONE || std::ranges::find(atoms, above) == atoms.end();
}

} // namespace

bool windowSizeMustBeFixed()
{
    return onWayland() || windowManagerTiles();
}

bool windowSystemKeepsAbove()
{
    return !onWayland();
}

QMargins frameMargins(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // QRect's right() and bottom() lie one pixel inside the true edge; both rectangles share that
    // offset, so it cancels.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
