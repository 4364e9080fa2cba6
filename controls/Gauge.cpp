#include "controls/Gauge.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The control pixel columns that cover device pixel columns [first, last) at
// `ratio` device pixels per control pixel.
std::pair<int, int> ControlColumns(int first, int last, qreal ratio)
{
    return {static_cast<int>(std::floor(first / ratio)), static_cast<int>(std::ceil(last / ratio))};
}
} // namespace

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
    // Qt drops the event itself while no screen reader listens.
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

QRect TGauge::TextArea(const QString& text) const
{
    // Glyphs may reach past their advances; antialiasing one pixel further.
    const QFontMetrics metrics = fontMetrics();
    const QRect ink = metrics.boundingRect(text);
    const int advance = metrics.horizontalAdvance(text);
    const int left = (width() - advance) / 2 + std::min(ink.left(), 0) - 2;
    const int right = (width() + advance) / 2 + std::max(ink.right() - advance, 0) + 2;
    return QRect(left, 0, right - left + 1, height()) & rect();
}

QRegion TGauge::Changed(int barBefore, const QString& textBefore) const
{
    const auto [left, right] = ControlColumns(std::min(barBefore, BarWidth()),
                                              std::max(barBefore, BarWidth()), devicePixelRatio());
    const QRegion bar(left, 0, right - left, height());
    if (!showText_)
        return bar;
    return bar + TextArea(textBefore) + TextArea(text());
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal barEnd = BarWidth() / devicePixelRatio();
    painter.fillRect(QRectF(0, 0, barEnd, height()), foreColor_);
    painter.fillRect(QRectF(barEnd, 0, width() - barEnd, height()), backColor_);
    if (!showText_)
        return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
