/*
 * Measures a window's frame and centres frame and client area together on a screen.
 */
#include "controls/ScreenCentre.h"

#include <QWidget>
#include <algorithm>

QMargins FrameMargins(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QPoint CentredClientPosition(const QSize& client, const QMargins& frame, const QRect& screen)
{
    const QSize outer = client.grownBy(frame);
    // A frame larger than the screen starts at the screen's origin; one 400 wide on 1000 starts at
    // 300.
    const QPoint frameAt(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
                         screen.y() + std::max(0, (screen.height() - outer.height()) / 2));
    return frameAt + QPoint(frame.left(), frame.top());
}
