#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

// Where a window's `frame` goes when a monitor has gone or shrunk and less
// than half of it is on the `monitors` left: the nearest place fully on one of
// them (at its left and top edge where it is larger than the monitor).
// Nothing while half of it or more shows.
std::optional<QPoint> placeBackOnScreen(const QRect& frame, const QList<QRect>& monitors);
