/*
 * On Wayland, flushes stdio and leaves through _Exit, skipping destructors and atexit handlers.
 */
#include "desktop/ProcessEnd.h"

#include "desktop/WindowManager.h"

#include <cstdio>
#include <cstdlib>

void endAtOnceWhereTeardownHangs(int status)
{
    if (!onWayland())
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}
