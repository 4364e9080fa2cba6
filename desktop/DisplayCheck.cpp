#include "desktop/DisplayCheck.h"

#include "desktop/Platform.h"

#include <stdexcept>
#include <xcb/xcb.h>

void checkDisplay(const Platform& platform)
{
    if (!platform.x11)
        return;
    if (platform.display.isEmpty())
        throw std::runtime_error("cannot open display: DISPLAY is not set");
    xcb_connection_t* connection = xcb_connect(platform.display.constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        throw std::runtime_error("cannot open display \"" + platform.display.toStdString() + '"');
}
