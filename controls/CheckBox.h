#pragma once

#include "controls/FaceColours.h"
#include "controls/FocusFrame.h"

#include <QCheckBox>
#include <QEvent>

// A two-state check box; "&" in its caption marks the access key.
class TCheckBox : public FocusFramed<QCheckBox, QStyle::SE_CheckBoxFocusRect, QPalette::WindowText>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TCheckBox(QWidget* parent = nullptr) : FocusFramed(parent) { pinFaceColours(this); }

protected:
    // The access key toggles at once, not after a pressed-look animation, so a
    // key that follows it sees the new state.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return FocusFramed::event(event);
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
};
