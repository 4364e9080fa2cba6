/*
 * Draws exclusive-or text from masks rendered once per text and cached for a single place. Paint
 * drops the cache when the place changes, then combines the mask with the device; Extent reports a
 * mask's bounds without changing the place. Both get masks from Mask, which renders a missing one
 * and crops it to its ink.
 */
#include "controls/XorText.h"

#include "controls/BackingImage.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr QImage::Format MaskFormat = QImage::Format_RGB32;
} // namespace

bool TXorText::Paint(QPainter& painter, const TXorPlace& place, const QString& text)
{
    if (!KeepsWholePixels(place.font, place.ratio) || !BackingImageFormat(painter))
        return false;
    if (!(place == place_)) {
        masks_.clear();
        place_ = place;
    }
    const TMask& mask = Mask(text);
    if (mask.image.isNull())
        return true; // a text without ink
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // The painter works in control pixels: a mask at device pixel 30 with ratio 2 is drawn at 15.
    painter.drawImage(QPointF(mask.at) / place.ratio, mask.image);
    painter.restore();
    return true;
}

std::optional<QRect> TXorText::Extent(const TXorPlace& place, const QString& text)
{
    // Mask renders for the stored place, so any other place must be turned away here.
    if (masks_.isEmpty() || !(place == place_))
        return std::nullopt;
    const TMask& mask = Mask(text);
    return ControlPixels(QRect(mask.at, mask.image.size()), place.ratio);
}

// The returned reference holds only until the cache is next changed.
const TXorText::TMask& TXorText::Mask(const QString& text)
{
    const qreal ratio = place_.ratio;
    const auto found = masks_.constFind(text);
    if (found != masks_.cend())
        return *found;
    // Drawn by Qt onto black, as onto the meter: the inverted pixels turn white.
    const QSize control(place_.area.right() + 1, place_.area.bottom() + 1);
    // The image starts at the control's origin, not the area's, so ink positions found in it are
    // already control positions in device pixels.
    QImage drawn((QSizeF(control) * ratio).toSize(), MaskFormat);
    drawn.fill(Qt::black);
    drawn.setDevicePixelRatio(ratio);
    {
        QPainter painter(&drawn);
        painter.setFont(place_.font);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        painter.drawText(place_.area, place_.alignment, text);
    }
    const int width = drawn.width();
    const int height = drawn.height();
    // Bounds start inverted, so a text without ink leaves an empty rectangle and is cached as a
    // null image.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (!(line[x] & 0xffffff))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const QRect ink(QPoint(left, top), QPoint(right, bottom));
    TMask mask{ink.isEmpty() ? QImage() : drawn.copy(ink), ink.topLeft()};
    mask.image.setDevicePixelRatio(ratio);
    return *masks_.insert(text, std::move(mask));
}
