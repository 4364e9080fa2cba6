#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;

// Where and in what font a control combines its text.
struct TXorPlace
{
    QFont font;
    qreal ratio = 0; // device pixels per control pixel
    QRect area;      // of the control, where the text is aligned
    int alignment = 0;

    bool operator==(const TXorPlace& other) const = default;
};

// A white text combined by exclusive-or, as a meter draws its percentage: Qt
// inverts every pixel the text's glyphs touch at all, so the text is a mask
// that Qt renders once per text and that is then combined as an image, without
// shaping or rasterizing. A device of another format, a point-sized font or a
// fractional scale is left to Qt.
class TXorText
{
public:
    // Combines `text` with what the painter's device holds; false when it drew
    // nothing.
    bool Paint(QPainter& painter, const TXorPlace& place, const QString& text);

    // The control pixels a text touches, once a text was painted in that place;
    // empty before.
    std::optional<QRect> Extent(const TXorPlace& place, const QString& text);

private:
    struct TMask
    {
        QImage image; // white where the text inverts, black elsewhere
        QPoint at;    // its place in the control, in device pixels
    };

    const TMask& Mask(const QString& text);

    TXorPlace place_;
    QHash<QString, TMask> masks_;
};
