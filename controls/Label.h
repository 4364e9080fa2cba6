#pragma once

#include "controls/Font.h"
#include "controls/GlyphCells.h"

#include <QLabel>

// A text control; clicks on it go nowhere. A label on one line paints its text
// on the form's colour itself, so Qt need not paint the form beneath it each
// time the text changes, and draws a clock's digits from cells: a new time
// repaints only the digits that changed. Wrapped labels are drawn by QLabel.
class TLabel : public FontControl<QLabel>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText, which would repaint the whole label.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTextLook Look() const;

    TGlyphCells cells_;
};
