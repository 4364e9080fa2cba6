/*
 * Measures what painting covers at a fractional scale and finds a base size whose increments end
 * exactly there.
 */
#include "desktop/DevicePixels.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QtMath>
#include <algorithm>

namespace {

int baseReaching(int logical, qreal ratio, int painted)
{
    const int step = sizeIncrement(ratio);
    // At ratio 100/96 with 162 painted, 156 gives native 163, too large; 155 gives 161, one step
    // short, and is returned.
    for (int base = logical; base > 1; --base) {
        const int native = qRound(base * ratio);
        if (native <= painted && (painted - native) % step == 0)
            return base;
    }
    return 1;
}

} // namespace

qreal paintRatio(qreal ratio)
{
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDevicePixelRatio(ratio);
    const QPainter painter(&probe);
    return painter.deviceTransform().m11();
}

QSize paintedSize(const QSize& logical, qreal ratio)
{
    const qreal scale = paintRatio(ratio);
    return QTransform::fromScale(scale, scale).mapRect(QRect(QPoint(), logical)).size();
}

int sizeIncrement(qreal ratio)
{
    // A ratio below 0.5 rounds to 0, which would make baseReaching divide by zero.
    return std::max(1, qRound(ratio));
}

QSize baseSizeReaching(const QSize& logical, qreal ratio, const QSize& painted)
{
    return {baseReaching(logical.width(), ratio, painted.width()),
            baseReaching(logical.height(), ratio, painted.height())};
}
