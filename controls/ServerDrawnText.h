#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <qwindowdefs.h>
#include <span>

class QWidget;
struct _XDisplay;
struct _XftDraw;
struct _XftFont;

// Text drawn by the X server into a widget's own native window, as xclock
// draws: glyphs uploaded once and composited by XRender (through Xft), in the
// widget's font with the glyph settings Qt uses for it. Exists only on X11.
class ServerDrawnText
{
public:
    // A character and the device pixel of its origin on the baseline.
    struct Placed
    {
        QChar character;
        QPoint origin;
    };

    // Null unless the application runs on X11 through Xlib.
    static std::unique_ptr<ServerDrawnText> forWidget(QWidget* widget);
    ~ServerDrawnText();
    ServerDrawnText(const ServerDrawnText&) = delete;
    ServerDrawnText& operator=(const ServerDrawnText&) = delete;

    // Whether the widget's font has a glyph for every character.
    bool canDraw(const QString& text);
    // Fills `area` (device pixels) with the background and draws the
    // characters over it, cut to the area.
    void draw(std::span<const Placed> characters, const QRect& area, const QColor& background,
              const QColor& foreground);
    // The widget's native window is gone (a new one comes with a new id).
    void forgetWindow();

private:
    ServerDrawnText(QWidget* widget, _XDisplay* display);
    bool openFont();

    QWidget* widget_;
    _XDisplay* display_;
    _XftDraw* draw_ = nullptr;
    _XftFont* font_ = nullptr;
    QFont openedFont_;
    qreal openedRatio_ = 0;
};
