/*
 * Draws a horizontal bar with its percentage and, on a new value, repaints just what differs.
 * SetProgress measures the bar and text before storing the value; Changed measures them again
 * afterwards and joins both into the region to update. Measuring and painting share one cached
 * text layout, renewed when the text or font differs.
 */
#include "controls/Gauge.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The control pixel columns that cover device pixel columns [first, last) at
// `ratio` device pixels per control pixel.
std::pair<int, int> ControlColumns(int first, int last, qreal ratio)
{
    // Rounded outwards, so that partly covered columns count: at ratio 1.5, device columns [4, 8)
    // give control columns [2, 6).
    return {static_cast<int>(std::floor(first / ratio)), static_cast<int>(std::ceil(last / ratio))};
}
} // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_OpaquePaintEvent);
    laidOutText_.setCacheEnabled(true);
}

void TGauge::SetProgress(std::int32_t value)
{
    if (value == progress_ || value < minValue_ || value > maxValue_)
        return;
    // Both derive from progress_, so they must be taken before it changes.
    const int barBefore = BarWidth();
    const QRect textBefore = showText_ ? TextArea() : QRect();
    progress_ = value;
    update(Changed(barBefore, textBefore));
    // Qt drops the event itself while no screen reader listens.
    QAccessibleValueChangeEvent event(this, progress_);
    QAccessible::updateAccessibility(&event);
}

int TGauge::percentDone() const
{
    // In 64 bits, as the span of two 32-bit limits can overflow 32; an empty or reversed range
    // reads as 0.
    const std::int64_t span = std::int64_t{maxValue_} - minValue_;
    if (span <= 0)
        return 0;
    // Truncated, so 100 appears only once the maximum is reached: 199 of 0 to 200 gives 99.
    return static_cast<int>((std::int64_t{progress_} - minValue_) * 100 / span);
}

QString TGauge::text() const
{
    return QString::number(percentDone()) + u'%';
}

int TGauge::BarWidth() const
{
    const int deviceWidth = qRound(width() * devicePixelRatio());
    // Moves in whole percents, like the text: 150 pixels at 37% give 55. Capped because the
    // maximum can be lowered below the stored progress.
    return std::min(deviceWidth * percentDone() / 100, deviceWidth);
}

const QTextLayout& TGauge::LaidOutText()
{
    const QString shown = text();
    const QFont drawn(font(), this);
    if (laidOutText_.lineCount() == 1 && laidOutText_.text() == shown &&
        laidOutText_.font() == drawn)
        return laidOutText_;
    laidOutText_.clearLayout();
    laidOutText_.setText(shown);
    laidOutText_.setFont(drawn);
    laidOutText_.beginLayout();
    laidOutText_.createLine();
    laidOutText_.endLayout();
    // One glyph for each character of a percentage, each at its place on the line.
    const QTextLine line = laidOutText_.lineAt(0);
    const QFontMetricsF metrics(drawn);
    textInk_ = QRectF();
    for (qsizetype at = 0; at < shown.size(); ++at)
        textInk_ |= metrics.boundingRect(shown[at]).translated(line.cursorToX(int(at)), 0);
    return laidOutText_;
}

QPointF TGauge::TextOrigin()
{
    const QTextLine line = LaidOutText().lineAt(0);
    return {(width() - line.horizontalAdvance()) / 2,
            (height() - (line.ascent() + line.descent())) / 2};
}

QRect TGauge::TextArea()
{
    // Glyphs may reach past their advances; antialiasing one pixel further.
    const QPointF origin = TextOrigin();
    // TextOrigin has just renewed the layout and textInk_, so both can be read directly here.
    const qreal advance = laidOutText_.lineAt(0).horizontalAdvance();
    const int left = qFloor(origin.x() + std::min<qreal>(textInk_.left(), 0)) - 2;
    const int right = qCeil(origin.x() + std::max(textInk_.right(), advance)) + 2;
    return QRect(left, 0, right - left + 1, height()) & rect();
}

QRegion TGauge::Changed(int barBefore, const QRect& textBefore)
{
    const auto [left, right] = ControlColumns(std::min(barBefore, BarWidth()),
                                              std::max(barBefore, BarWidth()), devicePixelRatio());
    const QRegion bar(left, 0, right - left, height());
    if (!showText_)
        return bar;
    // The old area clears the former glyphs, the new one takes a wider text, as from 9% to 10%.
    return bar + textBefore + TextArea();
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal barEnd = BarWidth() / devicePixelRatio();
    painter.fillRect(QRectF(0, 0, barEnd, height()), foreColor_);
    painter.fillRect(QRectF(barEnd, 0, width() - barEnd, height()), backColor_);
    if (!showText_)
        return;
    // White inverts the colours beneath, so a glyph crossing the bar's end changes colour there;
    // the fills above must come first.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    const QPointF origin = TextOrigin();
    laidOutText_.draw(&painter, origin);
}
