/*
 * Shows a picture and emits Click when click_, fed with each press and double click, accepts the
 * release.
 */
#include "platform/Image.h"

TImage::TImage(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
}

void TImage::setPixmap(const QPixmap& picture)
{
    QLabel::setPixmap(picture);
    // In device-independent pixels: a picture 200 pixels wide at ratio 2 makes the control 100
    // wide.
    if (autoSize_)
        resize(picture.deviceIndependentSize().toSize());
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    click_.Press(*event);
}

void TImage::mouseDoubleClickEvent(QMouseEvent*)
{
    click_.DoubleClick();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.Release(*event, rect().contains(event->position().toPoint())))
        emit Click();
}
