#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a client area of `client` size goes so that its outer size, with
// `frame` round it, is centred on `screen`, at least at the screen's corner.
QPoint centredClientPosition(const QSize& client, const QMargins& frame, const QRect& screen);

// `margins` measured at device pixel ratio `from`, in the logical pixels of
// ratio `to`: Qt gives a window's frame in the pixels of the screen it takes
// the window to be on, which lags behind a move to a monitor of another scale.
QMargins marginsAtRatio(const QMargins& margins, qreal from, qreal to);
