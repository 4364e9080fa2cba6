#pragma once

#include "controls/Font.h"

#include <QLabel>

// A text control; clicks on it go nowhere. A label on one line paints its text
// on the form's colour itself, so Qt need not paint the form beneath it each
// time the text changes; wrapped labels are drawn by QLabel.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    void setFontHeight(int pixels) { SetFontHeight(this, pixels); }
    void setFontColor(const QColor& color) { SetFontColor(this, color); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
