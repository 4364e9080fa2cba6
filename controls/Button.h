#pragma once

#include "controls/FocusFrame.h"
#include "controls/Font.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

// A push button; the form presses its default button on Enter.
class TButton : public FontControl<QPushButton>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    using FontControl::FontControl;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        FontControl::paintEvent(event);
        QStyleOptionButton option;
        initStyleOption(&option);
        DrawFocusFrame(this, style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this),
                       palette().color(QPalette::ButtonText));
    }
};
