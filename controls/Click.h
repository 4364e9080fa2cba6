#pragma once

#include <QMouseEvent>

// A click is a left press and a release inside the same control; the press that
// makes a double click starts none.
class ClickTracker
{
public:
    void Press(const QMouseEvent& event) { armed_ = event.button() == Qt::LeftButton; }
    void DoubleClick() { armed_ = false; }
    // True when this release completes a click; `inside` tells where it happened.
    bool Release(const QMouseEvent& event, bool inside)
    {
        const bool clicked = armed_ && event.button() == Qt::LeftButton && inside;
        if (event.button() == Qt::LeftButton)
            armed_ = false;
        return clicked;
    }

private:
    bool armed_ = false;
};
