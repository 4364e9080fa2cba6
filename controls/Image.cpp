#include "controls/Image.h"

#include "controls/Click.h"
#include "controls/PictureFile.h"

#include <QPainter>
#include <QStyle>

TImage::TImage(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    trackClicks(this);
}

void TImage::setPixmap(const QPixmap& picture)
{
    path_.clear();
    dense_ = {};
    QLabel::setPixmap(picture);
    if (autoSize_)
        resize(picture.deviceIndependentSize().toSize());
}

void TImage::setPicture(const QString& path)
{
    setPixmap(QPixmap::fromImage(readPicture(path)));
    path_ = path;
}

QPixmap TImage::pictureFor(qreal ratio)
{
    const QPixmap picture = pixmap();
    if (path_.isEmpty() || ratio == picture.devicePixelRatio())
        return picture;
    if (dense_.isNull() || ratio != dense_.devicePixelRatio())
        dense_ = readPictureFor(path_, picture.deviceIndependentSize().toSize(), ratio);
    return dense_;
}

void TImage::paintEvent(QPaintEvent*)
{
    // The picture for the screen's density covers the device pixels one to one.
    // A plain pixmap on a denser screen is enlarged: smoothing would blur its
    // hard edges.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    style()->drawItemPixmap(&painter, contentsRect(), static_cast<int>(alignment()),
                            pictureFor(devicePixelRatio()));
}
