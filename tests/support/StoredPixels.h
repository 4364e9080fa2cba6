#pragma once

#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>

// A control's device pixels in `window`, an image of a whole window.
inline QImage ControlPixels(const QImage& window, const QWidget* top, const QWidget* control)
{
    const int ratio = window.width() / top->width();
    const QRect area(control->mapTo(top, QPoint()) * ratio, control->size() * ratio);
    QImage cut = window.copy(area).convertToFormat(QImage::Format_RGB32);
    cut.setDevicePixelRatio(1);
    return cut;
}

// The format of a window's backing store; invalid when it is no image.
inline QImage::Format StoreFormat(const QWidget* window)
{
    QPaintDevice* store = window->backingStore()->paintDevice();
    return store->devType() == QInternal::Image ? static_cast<QImage*>(store)->format()
                                                : QImage::Format_Invalid;
}

// A control's device pixels as its window's backing store holds them: what the
// last frames left there, not a fresh drawing (the offscreen platform's store
// is an image, kept between frames).
inline QImage StoredPixels(const QWidget* control)
{
    const QWidget* top = control->window();
    QPaintDevice* store = top->backingStore()->paintDevice();
    if (store->devType() != QInternal::Image)
        return {};
    return ControlPixels(*static_cast<QImage*>(store), top, control);
}

// A control's device pixels as Qt draws the whole window afresh.
inline QImage DrawnPixels(QWidget* control)
{
    QWidget* top = control->window();
    return ControlPixels(top->grab().toImage(), top, control);
}

// Everything a control repainted since `region` was last cleared.
struct RepaintRecorder : QObject
{
    explicit RepaintRecorder(QWidget* control) { control->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

    QRegion region;
};
