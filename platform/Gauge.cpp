/*
 * Draws a bar with its percentage; SetProgress stores a value and requests a repaint, which works
 * out the percentage afresh.
 */
#include "platform/Gauge.h"

#include <QPainter>
#include <algorithm>

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    // paintEvent fills the whole area, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::SetProgress(std::int32_t value)
{
    // A value out of range is dropped, not clamped.
    if (value == progress_ || value < minValue_ || value > maxValue_)
        return;
    progress_ = value;
    update();
}

int TGauge::PercentDone() const
{
    const std::int64_t span = std::int64_t{maxValue_} - minValue_;
    if (span <= 0)
        return 0;
    // Truncated: 2 of 0 to 3 gives 66. In 64 bits the product cannot overflow.
    return static_cast<int>((std::int64_t{progress_} - minValue_) * 100 / span);
}

void TGauge::paintEvent(QPaintEvent*)
{
    const int percent = PercentDone();
    QPainter painter(this);
    painter.fillRect(rect(), backColor_);
    const int barWidth = std::min(width() * percent / 100, width());
    painter.fillRect(0, 0, barWidth, height(), foreColor_);
    if (!showText_)
        return;
    // XOR with white inverts the pixels below, so the text contrasts with bar and background
    // alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QString::asprintf("%d%%", percent));
}
