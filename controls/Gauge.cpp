#include "controls/Gauge.h"

#include "controls/BackingImage.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::SetProgress(std::int32_t value)
{
    if (value == progress_ || value < minValue_ || value > maxValue_)
        return;
    const int barBefore = BarWidth();
    const QString textBefore = text();
    progress_ = value;
    update(Changed(barBefore, textBefore));
    // Nothing to build on each change while no screen reader listens.
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, progress_);
    QAccessible::updateAccessibility(&event);
}

int TGauge::percentDone() const
{
    const std::int64_t span = std::int64_t{maxValue_} - minValue_;
    if (span <= 0)
        return 0;
    return static_cast<int>((std::int64_t{progress_} - minValue_) * 100 / span);
}

QString TGauge::text() const
{
    return QString::number(percentDone()) + u'%';
}

int TGauge::BarWidth() const
{
    const int deviceWidth = qRound(width() * devicePixelRatio());
    return std::min(deviceWidth * percentDone() / 100, deviceWidth);
}

TXorPlace TGauge::TextPlace() const
{
    return {font(), devicePixelRatio(), rect(), Qt::AlignCenter};
}

QRegion TGauge::Changed(int barBefore, const QString& textBefore)
{
    const qreal ratio = devicePixelRatio();
    const int barAfter = BarWidth();
    const int first = std::min(barBefore, barAfter);
    const QRect columns =
        ControlPixels(QRect(first, 0, std::max(barBefore, barAfter) - first, 1), ratio);
    const QRegion bar(columns.left(), 0, columns.width(), height());
    if (!showText_)
        return bar;
    const TXorPlace place = TextPlace();
    const std::optional<QRect> before = text_.Extent(place, textBefore);
    const std::optional<QRect> after = text_.Extent(place, text());
    if (!before || !after)
        return rect();
    return bar + *before + *after;
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal barEnd = BarWidth() / devicePixelRatio();
    painter.fillRect(QRectF(0, 0, barEnd, height()), foreColor_);
    painter.fillRect(QRectF(barEnd, 0, width() - barEnd, height()), backColor_);
    if (!showText_ || text_.Paint(painter, TextPlace(), text()))
        return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
