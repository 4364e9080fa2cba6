/*
 * Does the arithmetic for placing a framed window on a screen and for rescaling its frame.
 */
#include "desktop/ScreenCentre.h"

#include <QtMath>
#include <algorithm>

QPoint centredClientPosition(const QSize& client, const QMargins& frame, const QRect& screen)
{
    const QSize outer = client.grownBy(frame);
    // Client 300 wide, frame 5 each side, screen 1920 at x 0: the frame goes to 805, the client to
    // 810.
    const QPoint frameAt(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
                         screen.y() + std::max(0, (screen.height() - outer.height()) / 2));
    return frameAt + QPoint(frame.left(), frame.top());
}

QMargins marginsAtRatio(const QMargins& margins, qreal from, qreal to)
{
    const qreal factor = from / to;
    return {qRound(margins.left() * factor), qRound(margins.top() * factor),
            qRound(margins.right() * factor), qRound(margins.bottom() * factor)};
}
