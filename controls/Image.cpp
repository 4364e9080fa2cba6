#include "controls/Image.h"

#include "controls/Click.h"
#include "controls/PictureFile.h"

#include <QPainter>
#include <QStyle>

TImage::TImage(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    TrackClicks(this);
}

void TImage::setPixmap(const QPixmap& picture)
{
    QLabel::setPixmap(picture);
    if (autoSize_)
        resize(picture.deviceIndependentSize().toSize());
}

void TImage::setPicture(const QString& path)
{
    setPixmap(QPixmap::fromImage(ReadPicture(path)));
}

void TImage::paintEvent(QPaintEvent*)
{
    // On a dense screen each picture pixel becomes a block of device pixels;
    // smoothing would blur the badge's hard edges.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    style()->drawItemPixmap(&painter, contentsRect(), static_cast<int>(alignment()), pixmap());
}
