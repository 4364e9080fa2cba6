#include "desktop/Platform.h"

#include <QProcessEnvironment>
#include <QtGlobal>

Platform choosePlatform(const QProcessEnvironment& environment)
{
    const auto variable = [&environment](const char* name) {
        return environment.value(QLatin1StringView(name)).toLocal8Bit();
    };
    const QByteArray chosen = variable("QT_QPA_PLATFORM");
    const bool wayland = !variable("WAYLAND_DISPLAY").isEmpty();
    const QByteArray display = variable("DISPLAY");

    Platform platform;
    if (chosen.isEmpty() && wayland && !display.isEmpty())
        platform.plugin = QByteArrayLiteral("xcb");
    platform.x11 = chosen.isEmpty() ? platform.plugin == "xcb" || !wayland : chosen == "xcb";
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
