/*
 * Tests and clears window states through QWindow, and on Wayland ends the process without running
 * destructors or exit handlers.
 */
#include "desktop/QtWindowSystem.h"

#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr Qt::WindowStates Stretching = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

bool QtWindowSystem::stretched(const QWindow* window) const
{
    return (window->windowStates() & Stretching) != 0;
}

void QtWindowSystem::unstretch(QWindow* window) const
{
    window->setWindowStates(window->windowStates() & ~Stretching);
}

void QtWindowSystem::endAtOnceWhereTeardownHangs(int status) const
{
    if (!wayland_)
        return;
    // _Exit need not write out buffered stdio output, so it is flushed first.
    std::fflush(nullptr);
    std::_Exit(status);
}
