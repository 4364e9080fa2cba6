#include "desktop/Platform.h"

#include "desktop/QtOptions.h"

#include <QProcessEnvironment>
#include <QtGlobal>

Platform choosePlatform(const QProcessEnvironment& environment, const QtArguments& arguments)
{
    const auto variable = [&environment](const char* name) {
        return environment.value(QLatin1StringView(name)).toLocal8Bit();
    };
    const auto option = [&arguments](const char* name) {
        return arguments.options.value(QLatin1StringView(name)).toLocal8Bit();
    };
    const bool platformArgument = arguments.options.contains(QStringLiteral("platform"));
    const bool displayArgument = arguments.options.contains(QStringLiteral("display"));
    const QByteArray chosen = platformArgument ? option("platform") : variable("QT_QPA_PLATFORM");
    const bool wayland = !variable("WAYLAND_DISPLAY").isEmpty();
    const QByteArray display = displayArgument ? option("display") : variable("DISPLAY");

    Platform platform;
    // An X display named on the command line asks for X11 unless -platform
    // says otherwise, whatever the environment chose.
    if (!platformArgument &&
        (displayArgument || (chosen.isEmpty() && wayland && !display.isEmpty())))
        platform.plugin = QByteArrayLiteral("xcb");
    platform.x11 = !platform.plugin.isEmpty() || (chosen.isEmpty() ? !wayland : chosen == "xcb");
    if (platform.x11)
        platform.display = display;
    return platform;
}

void usePlatform(const Platform& platform)
{
    if (!platform.plugin.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.plugin);
    // With shared memory, Qt waits for the X server before every repaint: one
    // more wake-up per tick than plain requests for a panel this small.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
