#pragma once

#include <QMap>
#include <QStringList>
#include <span>

// One of the options QApplication takes out of the command line for itself
// (session managers restart programs with `-session ID`). Qt reads each as
// `-name` or `--name`, a value as the next argument.
struct QtOption
{
    QLatin1StringView name;
    bool takesValue = false;
    // Also given as `-name=value`.
    bool takesAttachedValue = false;
    // Taken only by Qt's X11 platform; elsewhere Qt leaves it, unread.
    bool x11Only = false;
};

// Qt's options, as Qt's own parsing accepts them.
std::span<const QtOption> qtOptions();

// A command line split into Qt's options and the program's own arguments.
struct QtArguments
{
    // Qt's options by name, each with its value (the last one given, as Qt reads them).
    QMap<QString, QString> options;
    // Everything else, in order, the program's name first.
    QStringList others;
    // A Qt option given last without the value it takes; empty when none.
    QString missingValue;
};

QtArguments splitQtArguments(int argc, char* argv[]);
