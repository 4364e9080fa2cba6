#pragma once

#include <QColor>
#include <QTextLayout>
#include <QWidget>
#include <cstdint>

// A horizontal bar meter without border, its percentage drawn by exclusive-or.
class TGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(QColor foreColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(bool showText READ showText WRITE setShowText)
    Q_PROPERTY(int progress READ Progress WRITE SetProgress)

public:
    explicit TGauge(QWidget* parent = nullptr);

    std::int32_t Progress() const { return progress_; }
    // Takes a value only when it differs and lies within the range.
    void SetProgress(std::int32_t value);
    int percentDone() const;
    // The percentage as the meter shows it: "37%".
    QString text() const;

    std::int32_t minValue() const { return minValue_; }
    void setMinValue(std::int32_t value) { minValue_ = value; }
    std::int32_t maxValue() const { return maxValue_; }
    void setMaxValue(std::int32_t value) { maxValue_ = value; }
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& color) { foreColor_ = color; }
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& color) { backColor_ = color; }
    bool showText() const { return showText_; }
    void setShowText(bool on) { showText_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The bar's width in device pixels, so that it ends on the same pixel at any scale.
    int BarWidth() const;
    // The percentage as one line in the meter's font, shaped once for each
    // text and font, and the ink of its glyphs from the line's origin.
    const QTextLayout& LaidOutText();
    // Where the line starts, centred as QPainter::drawText centres it.
    QPointF TextOrigin();
    // The columns the percentage's glyphs may touch, over the whole height.
    QRect TextArea();
    // What a change from that bar and text area repaints.
    QRegion Changed(int barBefore, const QRect& textBefore);

    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 100;
    std::int32_t progress_ = 0;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    bool showText_ = true;
    QTextLayout laidOutText_;
    QRectF textInk_;
};
