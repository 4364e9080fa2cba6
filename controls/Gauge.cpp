#include "controls/Gauge.h"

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
    progress_ = value;
    update();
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
    return QString::asprintf("%d%%", percentDone());
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backColor_);
    // Measured in device pixels, so the bar ends on the same pixel at any scale.
    const qreal ratio = devicePixelRatio();
    const int deviceWidth = qRound(width() * ratio);
    const int barWidth = std::min(deviceWidth * percentDone() / 100, deviceWidth);
    painter.fillRect(QRectF(0, 0, barWidth / ratio, height()), foreColor_);
    if (!showText_)
        return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
