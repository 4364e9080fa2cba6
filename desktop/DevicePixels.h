#pragma once

#include <QSize>

// How a window's logical size meets the device pixels of a fractional scale.
// Qt makes the native window of `logical` size qRound(logical × ratio) device
// pixels, but paints with the ratio the paint device reports, which Qt 6.4
// keeps to 1/65536: where the exact size ends on half a pixel (156 at Xft.dpi
// 100 is 162.5), painting then covers one pixel less than the native window.

// The scale painting uses for a window of device pixel ratio `ratio`.
qreal paintRatio(qreal ratio);

// The device pixels painting covers of a window of `logical` size.
QSize paintedSize(const QSize& logical, qreal ratio);

// The size increment Qt asks the window manager for at `ratio`: one logical
// pixel in device pixels.
int sizeIncrement(qreal ratio);

// A base size, in logical pixels, from which the window manager's steps of
// sizeIncrement(ratio) reach `painted` exactly: the largest at most `logical`.
// Without one the steps count from Qt's base of one logical pixel below zero,
// and at 1.75 no step reaches an odd width such as 273.
QSize baseSizeReaching(const QSize& logical, qreal ratio, const QSize& painted);
