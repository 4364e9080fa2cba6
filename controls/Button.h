#pragma once

#include "controls/Font.h"

#include <QPushButton>

// A push button; the form presses its default button on Enter.
class TButton : public FontControl<QPushButton>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    using FontControl::FontControl;
};
