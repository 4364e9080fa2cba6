#pragma once

#include "controls/Font.h"
#include "controls/ServerDrawnText.h"

#include <QLabel>
#include <QList>
#include <QStaticText>
#include <memory>
#include <optional>
#include <unordered_map>

// A text control; clicks on it go nowhere. A clock's text on one line (ASCII
// digits and punctuation, other characters between them) is drawn with a text
// laid out once for each character: Qt shapes only what it has not seen. On
// X11 a text of such characters alone is drawn by the X server into the
// control's own window, only the characters that changed; the control keeps
// the text for tooltips and screen readers.
class TLabel : public FontControl<QLabel>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TLabel(QWidget* parent = nullptr);
    ~TLabel() override;

    // Chooses who draws the new text, before it is painted: the X server's
    // font and the control's own window come with the first text set, before
    // the panel shows, so no window is made under a click later.
    void setText(const QString& text);
    QPaintEngine* paintEngine() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Glyph
    {
        QStaticText text;
        qreal advance = 0;
    };
    // A run of the text as one line lays it out: a clock character, or a run
    // of other characters.
    struct Piece
    {
        qsizetype start;
        qsizetype length;
        qreal x;
        const Glyph* glyph; // a clock character's; none for a run
    };
    struct Line
    {
        QList<Piece> pieces;
        qreal top = 0;
        qreal baseline = 0;
    };
    // What the X server shows, to draw only what changed.
    struct ServerFrame
    {
        QString text;
        QList<ServerDrawnText::Placed> placed;
        QRect area;
        QFont font;
        QColor background;
        QColor foreground;

        bool sameExceptText(const ServerFrame& other) const;
    };

    // Whether the text can be drawn a piece at a time as Qt draws it whole.
    bool drawsInPieces(const QString& text) const;
    bool drawsOnServer(const QString& text);
    const Glyph& glyph(QChar character);
    // Placed as QLabel places a line, to the fraction of a pixel.
    Line layOut(const QString& text);
    // Whether the X server draws from now on; false leaves the text to Qt.
    void drawOnServerFromNowOn(bool onServer);
    // Decides who draws `text` in the current font.
    void chooseDrawer(const QString& text);
    void drawOnServer(const QString& text);

    // Laid out in the label's font; a node map, so a glyph stays put while
    // others are added.
    std::unordered_map<char16_t, Glyph> glyphs_;
    std::unique_ptr<ServerDrawnText> server_;
    ServerFrame shownByServer_;
    // The text the drawer was chosen for; none after a font change.
    std::optional<QString> chosenFor_;
    bool serverWindowFresh_ = true;
};
