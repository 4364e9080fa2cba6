#pragma once

#include "desktop/DisplayCheck.h"

#include <QByteArray>

class QProcessEnvironment;
struct QtArguments;

// Which of Qt's platforms the panel runs on.
struct Platform
{
    // The platform plugin to ask Qt for; empty leaves the choice to Qt.
    QByteArray plugin;
    // Whether the user named a platform theme (QT_QPA_PLATFORMTHEME,
    // -platformtheme); only then does Qt read the desktop's settings through
    // one. The panel and the dialog keep their own look, so the desktop's
    // theme plugin (GTK's under GNOME and Xfce) would show nothing for the
    // memory it takes.
    bool themeNamed = false;
    // Whether the program takes Plasma's style when its first dialog opens, as
    // Plasma's theme would give it: under Plasma, where the user named neither
    // a style (QT_STYLE_OVERRIDE, -style) nor a theme.
    bool plasmaStyle = false;

    bool operator==(const Platform&) const = default;
};

// The one place that decides the platform, from the environment the program was started in and
// Qt's options on its command line (-platform, -display), before QApplication: Qt aborts where
// its display does not answer, so this throws an error that names the displays it tried. Qt's
// Wayland backend cannot keep a window above others, so in a Wayland session that also offers
// X11 (XWayland) the panel asks for X11, where the window manager honours the stay-on-top state,
// and for Wayland when that X server does not answer. A platform the user chose is kept. An X
// display on the command line means X11 unless -platform names another.
Platform choosePlatform(const QProcessEnvironment& environment, const QtArguments& arguments,
                        const DisplayProbe& probe = realDisplayProbe());

// Puts the choice, and the X11 drawing choice, into the process environment,
// which QApplication reads once, tells Qt whether to read the desktop's
// settings and defers the dialogs' style: called before the application object
// is made.
void usePlatform(const Platform& platform);
