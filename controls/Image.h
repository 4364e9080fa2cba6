#pragma once

#include "controls/Click.h"

#include <QLabel>

// A picture control; with AutoSize it takes the size of its picture.
class TImage : public QLabel
{
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    void setAutoSize(bool on) { autoSize_ = on; }
    void setPixmap(const QPixmap& picture);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool autoSize_ = false;
    ClickTracker click_;
};
