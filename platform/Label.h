#pragma once

#include "platform/Font.h"

#include <QLabel>

// A text control; clicks on it go nowhere.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    void setFontHeight(int pixels) { SetFontHeight(this, pixels); }
    void setFontColor(const QColor& color) { SetFontColor(this, color); }
};
