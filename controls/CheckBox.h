#pragma once

#include "controls/FocusFrame.h"
#include "controls/Font.h"

#include <QCheckBox>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

// A two-state check box; "&" in its caption marks the access key.
class TCheckBox : public FontControl<QCheckBox>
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
        DrawFocusFrame(this, style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this),
                       palette().color(QPalette::WindowText));
    }

    // The access key toggles at once, not after a pressed-look animation, so a
    // key that follows it sees the new state.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return FontControl::event(event);
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
};
