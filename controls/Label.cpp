#include "controls/Label.h"

#include <QEvent>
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

void TLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        glyphs_.clear();
    FontControl::changeEvent(event);
}

const TLabel::Glyph& TLabel::glyph(QChar character)
{
    auto found = glyphs_.find(character.unicode());
    if (found == glyphs_.end()) {
        Glyph made{QStaticText(QString(character)),
                   QFontMetricsF(font()).horizontalAdvance(character)};
        made.text.setTextFormat(Qt::PlainText);
        made.text.prepare(QTransform(), font());
        found = glyphs_.emplace(character.unicode(), std::move(made)).first;
    }
    return found->second;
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
        const Glyph* glyph; // a clock character's; none for a run
    };
    const QFontMetricsF metrics(font());
    QList<Piece> pieces;
    qreal width = 0;
    for (qsizetype at = 0; at < shown.size();) {
        qsizetype end = at + 1;
        if (!IsClockCharacter(shown[at]))
            while (end < shown.size() && !IsClockCharacter(shown[end]))
                ++end;
        const Glyph* clock = IsClockCharacter(shown[at]) ? &glyph(shown[at]) : nullptr;
        const qreal pieceWidth =
            clock ? clock->advance : metrics.horizontalAdvance(shown.mid(at, end - at));
        pieces.append({at, end - at, pieceWidth, clock});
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
        if (piece.glyph)
            painter.drawStaticText(QPointF(x, origin.y()), piece.glyph->text);
        else
            painter.drawText(QPointF(x, origin.y() + metrics.ascent()),
                             shown.mid(piece.start, piece.length));
        x += piece.width;
    }
}
