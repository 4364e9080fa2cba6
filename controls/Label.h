#pragma once

#include "controls/Font.h"

#include <QLabel>
#include <QStaticText>
#include <unordered_map>

// A text control; clicks on it go nowhere. A clock's text on one line (ASCII
// digits and punctuation, other characters between them) is drawn with a text
// laid out once for each character: Qt shapes only what it has not seen.
class TLabel : public FontControl<QLabel>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TLabel(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Glyph
    {
        QStaticText text;
        qreal advance = 0;
    };

    // Whether the text can be drawn a piece at a time as Qt draws it whole.
    bool drawsInPieces(const QString& text) const;
    const Glyph& glyph(QChar character);

    // Laid out in the label's font; a node map, so a glyph stays put while
    // others are added.
    std::unordered_map<char16_t, Glyph> glyphs_;
};
