/*
 * Opens and closes a trial X11 connection, so that a display out of reach becomes an exception
 * that the caller can report.
 */
#include "controls/DisplayCheck.h"

#include <QByteArray>
#include <QtGlobal>
#include <stdexcept>
#include <xcb/xcb.h>

namespace {

// X11 when asked for, and Qt's own choice outside a Wayland session.
bool UsesX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // With QT_QPA_PLATFORM unset or empty, a non-empty WAYLAND_DISPLAY skips the check.
    return platform == "xcb" ||
           (platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

} // namespace

TX11DisplayCheck::TX11DisplayCheck()
{
    if (!UsesX11())
        return;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        throw std::runtime_error("cannot open display: DISPLAY is not set");
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // Read before the disconnect, which frees the connection; xcb_connect() returns an object to
    // free even when it fails.
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        throw std::runtime_error("cannot open display \"" + display.toStdString() + '"');
}
