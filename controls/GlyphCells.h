#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QPainter;

// How a control draws a text on one line: on an even background, with one pen,
// aligned in its contents.
struct TTextLook
{
    QFont font;
    QColor color;
    QBrush background;
    qreal ratio = 1; // device pixels per control pixel
    QSize size;      // of the control
    QRect contents;  // where the text is aligned
    int alignment = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    bool operator==(const TTextLook& other) const = default;
};

// A clock's text drawn from cells that Qt rendered once: for each digit
// position, the device pixel columns that its ten digits change, as Qt draws
// the whole text with that digit there. The other characters stay as Qt drew
// them. A text draws as Qt would draw it, pixel for pixel, but without shaping
// or blending, and a new time repaints only the columns of the digits that
// changed. Texts the cells cannot serve (other characters than ASCII, digits of
// other widths, point-sized fonts, patterned backgrounds, fractional scales)
// are left to Qt.
class TGlyphCells
{
public:
    // Draws `text` in `look` within `area` (control pixels) when the cells can
    // serve it into this painter's device; makes the cells when a look and
    // pattern of digits and other characters is painted the second time.
    // False: nothing drawn.
    bool Paint(QPainter& painter, const TTextLook& look, const QString& text, const QRect& area);

    // The control pixels that differ between two texts, when the cells already
    // serve both in `look`; empty when they do not.
    std::optional<QRegion> Changed(const TTextLook& look, const QString& from,
                                   const QString& to) const;

private:
    struct TPosition
    {
        qsizetype index = 0;           // of the digit in the text
        int left = 0;                  // its first device pixel column
        int right = -1;                // its last
        std::array<QImage, 10> digits; // those columns with each digit there
    };

    bool Prepare(const TTextLook& look, QImage::Format format, const QString& text);
    bool Fits(const QString& text) const;
    bool Build();
    // Takes in the columns where the variant differs from the pattern.
    void WidenToChanges(TPosition& position, const QImage& variant) const;
    QImage Render(const QString& text) const;
    QRect Area(const TPosition& position) const;

    TTextLook look_;
    QImage::Format format_ = QImage::Format_Invalid;
    QString pattern_;    // the text with every digit a zero
    bool built_ = false; // on the second paint of the pattern
    bool valid_ = false;
    QImage base_; // the pattern as Qt draws it
    std::vector<TPosition> positions_;
};
