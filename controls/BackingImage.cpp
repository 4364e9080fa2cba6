#include "controls/BackingImage.h"

#include <QPaintEngine>
#include <QPainter>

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
