#pragma once

#include "controls/Font.h"

#include <QColor>
#include <QWidget>
#include <cstdint>

// A horizontal bar meter without border, its percentage drawn by exclusive-or.
class TGauge : public QWidget
{
    Q_OBJECT

public:
    explicit TGauge(QWidget* parent = nullptr);

    std::int32_t Progress() const { return progress_; }
    // Takes a value only when it differs and lies within the range.
    void SetProgress(std::int32_t value);
    int PercentDone() const;
    std::int32_t MinValue() const { return minValue_; }
    std::int32_t MaxValue() const { return maxValue_; }
    // The percentage as the meter shows it: "37%".
    QString Text() const;

    void setMinValue(int value) { minValue_ = value; }
    void setMaxValue(int value) { maxValue_ = value; }
    void setProgress(int value) { SetProgress(value); }
    void setForeColor(const QColor& color) { foreColor_ = color; }
    void setBackColor(const QColor& color) { backColor_ = color; }
    void setShowText(bool on) { showText_ = on; }
    void setFontHeight(int pixels) { SetFontHeight(this, pixels); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 100;
    std::int32_t progress_ = 0;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    bool showText_ = true;
};
