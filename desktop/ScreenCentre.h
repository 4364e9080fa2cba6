#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a client area of `client` size goes so that its outer size, with
// `frame` round it, is centred on `screen`, at least at the screen's corner.
QPoint centredClientPosition(const QSize& client, const QMargins& frame, const QRect& screen);
