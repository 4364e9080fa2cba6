/*
 * Answers what a control needs to know before it keeps or repaints device pixels: the image format
 * behind a painter, the area to redraw, and whether text fits whole pixels.
 */
#include "controls/BackingImage.h"

#include <QFont>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

std::optional<QImage::Format> BackingImageFormat(QPainter& painter)
{
    const QPaintDevice* device =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    return format;
}

QRect ControlPixels(const QRect& device, qreal ratio)
{
    // Rounds outwards. At ratio 1.5, device columns 3 to 7 give floor(2) = 2 and ceil(8 / 1.5) =
    // 6, so width 4; the + 1 is there because QRect::right() is the last column inside.
    const int left = static_cast<int>(std::floor(device.left() / ratio));
    const int top = static_cast<int>(std::floor(device.top() / ratio));
    const int right = static_cast<int>(std::ceil((device.right() + 1) / ratio));
    const int bottom = static_cast<int>(std::ceil((device.bottom() + 1) / ratio));
    return {left, top, right - left, bottom - top};
}

bool KeepsWholePixels(const QFont& font, qreal ratio)
{
    // pixelSize() is -1 for a font sized in points.
    return font.pixelSize() > 0 && ratio == std::floor(ratio);
}
