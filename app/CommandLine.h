#pragma once

#include "desktop/QtOptions.h"

#include <variant>

// What the command line asks of the panel that starts.
struct StartOptions
{
    // The session manager may restart the panel at the next login; not when the
    // desktop's autostart starts it anyway.
    bool restartBySession = true;
    // Qt's own options, which QApplication reads and the platform choice honours.
    QtArguments qtArguments;
};

// Answers --help and --version and refuses anything else on the command line
// but Qt's own options, before any window or display is needed. Returns the
// exit status when the program is to end at once, otherwise how the panel is
// to start.
std::variant<int, StartOptions> readCommandLine(int argc, char* argv[]);
