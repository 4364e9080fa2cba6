/*
 * Adds up how much of the frame the monitors show and, below half, picks the monitor that needs
 * the shortest move.
 */
#include "desktop/OnScreen.h"

#include <algorithm>
#include <limits>

namespace {

qint64 area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// The frame's place fully on `monitor` nearest to where it is.
QPoint nearestPlaceOn(const QRect& frame, const QRect& monitor)
{
    // The lower bound is applied last, so it wins when the frame is larger than the monitor and
    // high falls below low.
    const auto clamp = [](int at, int low, int high) { return std::max(low, std::min(at, high)); };
    return {clamp(frame.x(), monitor.left(), monitor.x() + monitor.width() - frame.width()),
            clamp(frame.y(), monitor.top(), monitor.y() + monitor.height() - frame.height())};
}

} // namespace

std::optional<QPoint> placeBackOnScreen(const QRect& frame, const QList<QRect>& monitors)
{
    qint64 shown = 0;
    for (const QRect& monitor : monitors)
        shown += area(monitor.intersected(frame));
    // Exactly half stays: 5000 of 10000 pixels gives 10000 >= 10000. An empty frame also stays, as
    // 0 >= 0.
    if (monitors.isEmpty() || 2 * shown >= area(frame))
        return std::nullopt;
    std::optional<QPoint> nearest;
    qint64 shortest = std::numeric_limits<qint64>::max();
    for (const QRect& monitor : monitors) {
        const QPoint place = nearestPlaceOn(frame, monitor);
        const QPoint move = place - frame.topLeft();
        const qint64 distance = qint64(move.x()) * move.x() + qint64(move.y()) * move.y();
        // On a tie the earlier monitor in the list wins.
        if (distance < shortest) {
            shortest = distance;
            nearest = place;
        }
    }
    return nearest;
}
