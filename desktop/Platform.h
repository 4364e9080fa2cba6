#pragma once

#include <QByteArray>

class QProcessEnvironment;
struct QtArguments;

// Which of Qt's platforms the panel runs on.
struct Platform
{
    // The platform plugin to ask Qt for; empty leaves the choice to Qt.
    QByteArray plugin;
    // Qt will connect to an X server, the one `display` names.
    bool x11 = false;
    QByteArray display;

    bool operator==(const Platform&) const = default;
};

// The one place that decides the platform, from the environment the program
// was started in and Qt's options on its command line (-platform, -display). Qt's Wayland backend
// cannot keep a window above others, so in a Wayland session that also offers X11 (XWayland) the
// panel asks for the X11 backend, where the window manager honours the stay-on-top state. A
// platform the user chose is kept; elsewhere Qt chooses, X11 outside a Wayland session. An X
// display on the command line means X11 unless -platform names another.
Platform choosePlatform(const QProcessEnvironment& environment, const QtArguments& arguments);

// Puts the choice, and the X11 drawing choice, into the process environment,
// which QApplication reads once: called before it is made.
void usePlatform(const Platform& platform);
