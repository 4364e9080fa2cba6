#include "controls/WindowSystem.h"

#include <QtGlobal>

QByteArray QtPlatformFor(const QByteArray& waylandDisplay, const QByteArray& display,
                         const QByteArray& chosenPlatform)
{
    if (waylandDisplay.isEmpty() || display.isEmpty() || !chosenPlatform.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

TWindowSystemChoice::TWindowSystemChoice()
{
    const QByteArray platform =
        QtPlatformFor(qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    // With shared memory, Qt waits for the X server before every repaint: one
    // more wake-up per tick than plain requests for a panel this small.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
