/*
 * Gives out an X11WindowSystem when Qt has an X connection, otherwise a QtWindowSystem told
 * whether the platform's name starts with "wayland".
 */
#include "desktop/WindowSystem.h"

#include "desktop/QtWindowSystem.h"
#include "desktop/X11WindowSystem.h"
#include "desktop/Xcb.h"

#include <QGuiApplication>
#include <memory>

const WindowSystem& WindowSystem::current()
{
    // Initialized at the first call only, even with several threads calling, so later calls return
    // the same object.
    static const std::unique_ptr<const WindowSystem> chosen =
        []() -> std::unique_ptr<const WindowSystem> {
        if (xcb_connection_t* connection = xcb::connection())
            return std::make_unique<X11WindowSystem>(connection);
        return std::make_unique<QtWindowSystem>(
            QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")));
    }();
    return *chosen;
}
