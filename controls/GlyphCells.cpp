#include "controls/GlyphCells.h"

#include "controls/BackingImage.h"

#include <QPainter>

namespace {
// Longer texts are no clock's.
constexpr qsizetype LongestText = 32;

bool IsDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

// Printable ASCII only: beyond it, shaping may join, reorder or combine
// characters, which cells of one character each cannot follow.
bool IsServable(const TTextLook& look, const QString& text)
{
    if (!KeepsWholePixels(look.font, look.ratio) || look.background.style() != Qt::SolidPattern ||
        text.size() > LongestText || look.size.isEmpty())
        return false;
    bool digits = false;
    for (const QChar character : text) {
        if (character < u' ' || character > u'~')
            return false;
        digits = digits || IsDigit(character);
    }
    return digits;
}
} // namespace

bool TGlyphCells::Paint(QPainter& painter, const TTextLook& look, const QString& text,
                        const QRect& area)
{
    // The cells are rendered in the format of the image they are copied into.
    const std::optional<QImage::Format> format = BackingImageFormat(painter);
    if (!format || !Prepare(look, *format, text))
        return false;
    const qreal ratio = look_.ratio;
    const QRectF device(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                        area.height() * ratio);
    painter.drawImage(QRectF(area), base_, device);
    for (const TPosition& position : positions_) {
        const QRect cell = Area(position);
        if (cell.intersects(area))
            painter.drawImage(QPointF(position.left / ratio, 0),
                              position.digits[text[position.index].unicode() - u'0']);
    }
    return true;
}

std::optional<QRegion> TGlyphCells::Changed(const TTextLook& look, const QString& from,
                                            const QString& to) const
{
    if (!valid_ || !(look == look_) || !Fits(from) || !Fits(to))
        return std::nullopt;
    QRegion changed;
    for (const TPosition& position : positions_)
        if (from[position.index] != to[position.index])
            changed += Area(position);
    return changed;
}

bool TGlyphCells::Prepare(const TTextLook& look, QImage::Format format, const QString& text)
{
    const bool sameLook = look == look_ && format == format_;
    if (valid_ && sameLook && Fits(text))
        return true;
    if (!IsServable(look, text))
        return false;
    QString pattern = text;
    for (QChar& character : pattern)
        if (IsDigit(character))
            character = u'0';
    if (sameLook && pattern == pattern_) {
        if (!built_) {
            built_ = true;
            valid_ = Build();
        }
        return valid_;
    }
    // A new look or pattern is drawn by Qt the first time: the first frame
    // after the start costs no cells, nor does a text shown only once.
    look_ = look;
    format_ = format;
    pattern_ = pattern;
    built_ = false;
    valid_ = false;
    return false;
}

bool TGlyphCells::Fits(const QString& text) const
{
    if (text.size() != pattern_.size())
        return false;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (IsDigit(character) ? pattern_[index] != u'0' : character != pattern_[index])
            return false;
    }
    return true;
}

void TGlyphCells::WidenToChanges(TPosition& position, const QImage& variant) const
{
    const int width = base_.width();
    const int height = base_.height();
    for (int y = 0; y < height; ++y) {
        const auto* zero = reinterpret_cast<const QRgb*>(base_.constScanLine(y));
        const auto* other = reinterpret_cast<const QRgb*>(variant.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (zero[x] == other[x])
                continue;
            if (position.right < position.left)
                position.left = position.right = x;
            position.left = std::min(position.left, x);
            position.right = std::max(position.right, x);
        }
    }
}

bool TGlyphCells::Build()
{
    positions_.clear();
    base_ = Render(pattern_);
    for (qsizetype index = 0; index < pattern_.size(); ++index) {
        if (pattern_[index] != u'0')
            continue;
        TPosition position;
        position.index = index;
        QString variant = pattern_;
        for (int digit = 0; digit < 10; ++digit) {
            variant[index] = QChar(u'0' + digit);
            position.digits[digit] = digit == 0 ? base_ : Render(variant);
            WidenToChanges(position, position.digits[digit]);
        }
        // A digit wider than another moves what follows it; digits that reach
        // into each other's columns depend on each other.
        if (position.right < position.left ||
            (!positions_.empty() && positions_.back().right >= position.left))
            return false;
        // Only the columns are kept, so that a whole text is held at most ten times.
        for (QImage& digit : position.digits) {
            digit =
                digit.copy(position.left, 0, position.right - position.left + 1, digit.height());
            digit.setDevicePixelRatio(look_.ratio);
        }
        positions_.push_back(std::move(position));
    }
    return !positions_.empty();
}

QImage TGlyphCells::Render(const QString& text) const
{
    // As the control draws itself: its background, then the text in its pen.
    QImage image((QSizeF(look_.size) * look_.ratio).toSize(), format_);
    image.setDevicePixelRatio(look_.ratio);
    QPainter painter(&image);
    painter.setLayoutDirection(look_.direction);
    painter.setFont(look_.font);
    painter.fillRect(QRect(QPoint(), look_.size), look_.background);
    painter.setPen(look_.color);
    painter.drawText(look_.contents, look_.alignment, text);
    return image;
}

QRect TGlyphCells::Area(const TPosition& position) const
{
    const QRect columns =
        ControlPixels(QRect(position.left, 0, position.right - position.left + 1, 1), look_.ratio);
    return {columns.left(), 0, columns.width(), look_.size.height()};
}
