#pragma once

#include <QImage>
#include <QRect>
#include <optional>

class QFont;
class QPainter;

// The format of the image a painter draws into, when it is one of the two a
// backing store has (opaque, or with alpha for a compositor): Qt blends text
// into both the same way and combines their pixels bit by bit. Empty for any
// other device.
std::optional<QImage::Format> BackingImageFormat(QPainter& painter);

// The control pixels that cover these device pixels at `ratio` device pixels
// per control pixel: what to repaint so that all of them are drawn afresh.
QRect ControlPixels(const QRect& device, qreal ratio);

// Whether text in that font at that scale can be kept as the device pixels Qt
// drew: a pixel-sized font at a whole scale. At a fractional scale a control
// pixel edge falls inside a device pixel.
bool KeepsWholePixels(const QFont& font, qreal ratio);
