#include "controls/Label.h"

#include <QPainter>

namespace {

// Characters drawn one by one: a clock's digits and separators.
bool IsClockCharacter(QChar character)
{
    return character.unicode() < 0x80 && (character.isDigit() || character.isPunct());
}

// Scripts written right to left are laid out as a whole by the bidirectional
// algorithm, which pieces would not follow.
bool IsRightToLeft(QChar character)
{
    switch (character.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
        return true;
    default:
        return false;
    }
}

} // namespace

TLabel::TLabel(QWidget* parent) : FontControl(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setTextFormat(Qt::PlainText);
}

bool TLabel::drawsInPieces(const QString& text) const
{
    if (wordWrap() || layoutDirection() != Qt::LeftToRight || text.contains(u'\n'))
        return false;
    bool clock = false;
    for (const QChar character : text) {
        if (IsRightToLeft(character))
            return false;
        clock = clock || IsClockCharacter(character);
    }
    return clock;
}

const TLabel::Glyph& TLabel::glyph(QChar character)
{
    if (glyphFont_ != font()) {
        glyphs_.clear();
        glyphFont_ = font();
    }
    auto found = glyphs_.find(character);
    if (found == glyphs_.end()) {
        Glyph made{QStaticText(QString(character)),
                   QFontMetricsF(font()).horizontalAdvance(character)};
        made.text.setTextFormat(Qt::PlainText);
        made.text.prepare(QTransform(), font());
        found = glyphs_.insert(character, made);
    }
    return *found;
}

void TLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = text();
    if (!drawsInPieces(shown)) {
        QLabel::paintEvent(event);
        return;
    }
    // Runs of clock characters, one piece each, and of the others (a
    // designator), one piece for the run.
    struct Piece
    {
        qsizetype start;
        qsizetype length;
        qreal width;
    };
    const QFontMetricsF metrics(font());
    QList<Piece> pieces;
    qreal width = 0;
    for (qsizetype at = 0; at < shown.size();) {
        qsizetype end = at + 1;
        if (!IsClockCharacter(shown[at]))
            while (end < shown.size() && !IsClockCharacter(shown[end]))
                ++end;
        const qreal pieceWidth = end == at + 1 && IsClockCharacter(shown[at])
                                     ? glyph(shown[at]).advance
                                     : metrics.horizontalAdvance(shown.mid(at, end - at));
        pieces.append({at, end - at, pieceWidth});
        width += pieceWidth;
        at = end;
    }
    // Placed as QLabel places a line, to the fraction of a pixel.
    const QRectF area = contentsRect();
    const auto offset = [&](Qt::Alignment start, Qt::Alignment middle, qreal room) {
        return alignment() & middle ? room / 2 : alignment() & start ? 0 : room;
    };
    const QPointF origin(
        area.left() + offset(Qt::AlignLeft, Qt::AlignHCenter, area.width() - width),
        area.top() + offset(Qt::AlignTop, Qt::AlignVCenter, area.height() - metrics.height()));
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    qreal x = origin.x();
    for (const Piece& piece : pieces) {
        if (piece.length == 1 && IsClockCharacter(shown[piece.start]))
            painter.drawStaticText(QPointF(x, origin.y()), glyph(shown[piece.start]).text);
        else
            painter.drawText(QPointF(x, origin.y() + metrics.ascent()),
                             shown.mid(piece.start, piece.length));
        x += piece.width;
    }
}
