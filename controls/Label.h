#pragma once

#include "controls/Font.h"

#include <QLabel>

// A text control; clicks on it go nowhere.
class TLabel : public FontControl<QLabel>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TLabel(QWidget* parent = nullptr);
};
