/*
 * Draws a label's text by one of three routes: characters sent to the X server, pieces painted by
 * Qt from cached layouts, or QLabel's own painting. setText picks between the server and Qt,
 * WA_PaintOnScreen holds that choice, and paintEvent follows it after checking that it still fits
 * the text and font. Both piecewise routes take their positions from layOut. On the server route
 * the last frame is remembered and compared with the next, unless serverWindowFresh_ says the
 * window no longer shows it.
 */
#include "controls/Label.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

namespace {

// Characters drawn one by one: a clock's digits and separators.
bool IsClockCharacter(QChar character)
{
    // Digits of other scripts fail the ASCII test. A space is neither digit nor punctuation, so in
    // "12:45 PM" the run " PM" is not clock text.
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

TLabel::TLabel(QWidget* parent) : FontControl(parent), server_(ServerDrawnText::forWidget(this))
{
    setAttribute(Qt::WA_NoMousePropagation);
    // Markup would make QLabel lay out something other than the characters the pieces are cut
    // from.
    setTextFormat(Qt::PlainText);
}

TLabel::~TLabel() = default;

// One right-to-left character rules the text out, and at least one clock character is needed:
// "12:45 PM" qualifies, while "Monday" and an empty text go to QLabel.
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

bool TLabel::drawsOnServer(const QString& text)
{
    // The font is asked last, because canDraw may have to open it.
    return server_ && drawsInPieces(text) &&
           std::all_of(text.begin(), text.end(),
                       [](QChar character) { return IsClockCharacter(character); }) &&
           server_->canDraw(text);
}

void TLabel::setText(const QString& text)
{
    // The new text is passed along because text() still returns the old one here.
    if (server_)
        chooseDrawer(text);
    FontControl::setText(text);
}

void TLabel::chooseDrawer(const QString& text)
{
    drawOnServerFromNowOn(drawsOnServer(text));
    chosenFor_ = text;
}

void TLabel::drawOnServerFromNowOn(bool onServer)
{
    // The attribute itself records who draws, so an unchanged choice costs no repaint.
    if (onServer == testAttribute(Qt::WA_PaintOnScreen))
        return;
    // A window of its own for the X server to draw into; the panel stays one
    // window, drawn by Qt.
    if (onServer && !testAttribute(Qt::WA_NativeWindow)) {
        // Set before the native window is asked for, which would otherwise make the ancestors
        // native as well.
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
    }
    setAttribute(Qt::WA_PaintOnScreen, onServer);
    // The window may hold Qt's drawing by now, so the remembered frame is no base for a partial
    // one.
    serverWindowFresh_ = true;
    update();
}

// Qt expects a widget that paints itself on screen to have no paint engine.
QPaintEngine* TLabel::paintEngine() const
{
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : FontControl::paintEngine();
}

bool TLabel::event(QEvent* event)
{
    if (event->type() == QEvent::WinIdChange && server_) {
        // The Xft drawable is tied to the old window; the next draw makes one for the new.
        server_->forgetWindow();
        serverWindowFresh_ = true;
    }
    return FontControl::event(event);
}

void TLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The cached layouts and advances belong to the old font, and the new one may lack a
        // character; clearing chosenFor_ makes the next server paint ask again.
        glyphs_.clear();
        chosenFor_.reset();
    }
    FontControl::changeEvent(event);
}

// The top bit of the response type marks an event sent by a client, and is masked off so that such
// an expose counts too.
bool TLabel::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // An exposed window shows nothing of what the server drew before.
    if (eventType == "xcb_generic_event_t" &&
        (static_cast<xcb_generic_event_t*>(message)->response_type & ~0x80) == XCB_EXPOSE)
        serverWindowFresh_ = true;
    return FontControl::nativeEvent(eventType, message, result);
}

// The reference holds until a font change clears the cache, so a Line must not be kept from one
// paint to the next.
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

// "12:45 PM" makes six pieces. With advances of 8 for a digit and 4 for the colon they start at 0,
// 8, 16, 20, 28 and 36, before the alignment shifts them all.
TLabel::Line TLabel::layOut(const QString& text)
{
    // Runs of clock characters, one piece each, and of the others (a
    // designator), one piece for the run.
    const QFontMetricsF metrics(font());
    QList<Piece> pieces;
    pieces.reserve(text.size());
    qreal width = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at + 1;
        if (!IsClockCharacter(text[at]))
            while (end < text.size() && !IsClockCharacter(text[end]))
                ++end;
        const Glyph* clock = IsClockCharacter(text[at]) ? &glyph(text[at]) : nullptr;
        const qreal pieceWidth =
            clock ? clock->advance : metrics.horizontalAdvance(text.mid(at, end - at));
        pieces.append({at, end - at, width, clock});
        width += pieceWidth;
        at = end;
    }
    const QRectF area = contentsRect();
    const auto offset = [&](Qt::Alignment start, Qt::Alignment middle, qreal room) {
        return alignment() & middle ? room / 2 : alignment() & start ? 0 : room;
    };
    const qreal left = area.left() + offset(Qt::AlignLeft, Qt::AlignHCenter, area.width() - width);
    for (Piece& piece : pieces)
        piece.x += left;
    const qreal top =
        area.top() + offset(Qt::AlignTop, Qt::AlignVCenter, area.height() - metrics.height());
    return {pieces, top, top + metrics.ascent()};
}

void TLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = text();
    // A text set as a property (not through setText), or in another font, is
    // checked anew: one the server cannot draw is Qt's from the next frame on.
    if (testAttribute(Qt::WA_PaintOnScreen)) {
        if (chosenFor_ != shown)
            chooseDrawer(shown);
        // Asked again because chooseDrawer may just have handed the text to Qt; nothing is drawn
        // then, and the update it queued brings the next paint.
        if (testAttribute(Qt::WA_PaintOnScreen))
            drawOnServer(shown);
        return;
    }
    if (!drawsInPieces(shown)) {
        QLabel::paintEvent(event);
        return;
    }
    const Line line = layOut(shown);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    for (const Piece& piece : line.pieces) {
        // Static text is placed by its top, drawText by its baseline; the line carries both so the
        // pieces align.
        if (piece.glyph)
            painter.drawStaticText(QPointF(piece.x, line.top), piece.glyph->text);
        else
            painter.drawText(QPointF(piece.x, line.baseline), shown.mid(piece.start, piece.length));
    }
}

// Equal origins mean no character moved, so a changed one can be replaced where it stands. If a
// narrower digit shifts the rest, the frames differ and everything is drawn.
bool TLabel::ServerFrame::sameExceptText(const ServerFrame& other) const
{
    if (placed.size() != other.placed.size())
        return false;
    for (qsizetype at = 0; at < placed.size(); ++at)
        if (placed[at].origin != other.placed[at].origin)
            return false;
    return area == other.area && font == other.font && background == other.background &&
           foreground == other.foreground;
}

void TLabel::drawOnServer(const QString& text)
{
    const qreal ratio = devicePixelRatioF();
    const Line line = layOut(text);
    const QRectF contents = contentsRect();
    ServerFrame frame{text,
                      {},
                      QRectF(contents.topLeft() * ratio, contents.size() * ratio).toAlignedRect(),
                      font(),
                      palette().color(backgroundRole()),
                      palette().color(foregroundRole())};
    const int baseline = qRound(line.baseline * ratio);
    frame.placed.reserve(line.pieces.size());
    // The text is clock characters alone here, so each piece is one character and indexes into the
    // text and into placed agree.
    for (const Piece& piece : line.pieces)
        frame.placed.append({text[piece.start], QPoint(qRound(piece.x * ratio), baseline)});

    // The characters that changed, with room for ink past their advance; a
    // repaint without a change draws everything.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    // From "12:45:30" to "12:46:30" both ends stop at index 4; from "12:59" to "13:00" they stop
    // at 1 and 4.
    if (!serverWindowFresh_ && frame.sameExceptText(shownByServer_)) {
        while (first <= last && text[first] == shownByServer_.text[first])
            ++first;
        while (last >= first && text[last] == shownByServer_.text[last])
            --last;
        if (first > last) {
            first = 0;
            last = text.size() - 1;
        }
    }
    QRect area = frame.area;
    if (first > 0 || last < text.size() - 1) {
        // If index 4 starts at 40 and index 5 at 50, a ratio of 1.5 gives a room of 3 and an area
        // from 37 to 53.
        const int room = qCeil(2 * ratio);
        const int left = frame.placed[first].origin.x() - room;
        const int right = last + 1 < text.size() ? frame.placed[last + 1].origin.x() + room
                                                 : frame.area.right() + 1;
        area = QRect(left, area.top(), right - left, area.height()).intersected(frame.area);
        // The cleared area cuts into the neighbours' ink, so they are drawn again, clipped to it.
        first = std::max<qsizetype>(first - 1, 0);
        last = std::min<qsizetype>(last + 1, text.size() - 1);
    }
    server_->draw({frame.placed.constData() + first, std::size_t(last - first + 1)}, area,
                  frame.background, frame.foreground);
    // Moved only after the draw, which reads the frame's characters and colours.
    shownByServer_ = std::move(frame);
    serverWindowFresh_ = false;
}
