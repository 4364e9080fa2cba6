#pragma once

#include "controls/Font.h"

#include <QPushButton>

// A push button; the form presses its default button on Enter.
class TButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    void setFontHeight(int pixels) { SetFontHeight(this, pixels); }
    void setFontColor(const QColor& color) { SetFontColor(this, color); }
};
