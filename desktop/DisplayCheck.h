#pragma once

#include <QByteArray>
#include <functional>

class QProcessEnvironment;

// Qt's X11 and Wayland platforms abort the program, with advice to reinstall
// Qt, when their display does not answer: the platform choice asks first.
struct DisplayProbe
{
    // Whether the X server `display` names accepts a connection.
    std::function<bool(const QByteArray& display)> x11Answers;
    // Whether the Wayland display the environment names (waylandDisplayName) answers.
    std::function<bool(const QProcessEnvironment& environment)> waylandAnswers;
};

// Connects to the displays as Qt's platforms would.
DisplayProbe realDisplayProbe();

// The Wayland display Qt's platform connects to, as libwayland finds it: the
// socket WAYLAND_SOCKET hands over ("WAYLAND_SOCKET=fd"), else the socket
// WAYLAND_DISPLAY names (wayland-0 when unset), in XDG_RUNTIME_DIR unless absolute.
QByteArray waylandDisplayName(const QProcessEnvironment& environment);
