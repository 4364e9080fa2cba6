#pragma once

#include "controls/Font.h"

#include <QCheckBox>

// A two-state check box; "&" in its caption marks the access key.
class TCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

    void setFontHeight(int pixels) { SetFontHeight(this, pixels); }
    void setFontColor(const QColor& color) { SetFontColor(this, color); }

protected:
    // The access key toggles at once, not after a pressed-look animation, so a
    // key that follows it sees the new state.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return QCheckBox::event(event);
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
};
