/*
 * Draws single characters at given device pixels into a widget's own X window through Xft. canDraw
 * and draw both go through openFont, which keeps one font open for the widget's current font and
 * pixel ratio. The drawable is made at the first draw and kept, so forgetWindow has to be called
 * when the widget's window changes. The display is borrowed from Qt and is not closed here.
 */
#include "controls/ServerDrawnText.h"

#include "controls/GlyphSettings.h"

#include <QGuiApplication>
#include <QVarLengthArray>
#include <QWidget>
#include <X11/Xft/Xft.h>

namespace {

XRenderColor renderColour(const QColor& colour)
{
    // Both types have sixteen bits a channel: an 8-bit 128 becomes 32896.
    const QRgba64 wide = colour.rgba64();
    return {wide.red(), wide.green(), wide.blue(), wide.alpha()};
}

} // namespace

std::unique_ptr<ServerDrawnText> ServerDrawnText::forWidget(QWidget* widget)
{
    // Null when Qt runs on another platform than X11, such as Wayland; the caller then gets no
    // drawer.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return nullptr;
    return std::unique_ptr<ServerDrawnText>(new ServerDrawnText(widget, x11->display()));
}

ServerDrawnText::ServerDrawnText(QWidget* widget, Display* display)
    : widget_(widget), display_(display)
{
}

ServerDrawnText::~ServerDrawnText()
{
    forgetWindow();
    if (font_)
        XftFontClose(display_, font_);
}

void ServerDrawnText::forgetWindow()
{
    if (draw_)
        XftDrawDestroy(draw_);
    // Null makes a second call harmless and has the next draw create a new drawable.
    draw_ = nullptr;
}

bool ServerDrawnText::openFont()
{
    const qreal ratio = widget_->devicePixelRatioF();
    if (font_ && openedFont_ == widget_->font() && openedRatio_ == ratio)
        return true;
    if (font_)
        XftFontClose(display_, font_);
    // Cleared before reopening, so a failure leaves no pointer to the closed font; the next call
    // then tries again.
    font_ = nullptr;
    openedFont_ = widget_->font();
    openedRatio_ = ratio;
    if (FcPattern* pattern = qtGlyphPattern(openedFont_, ratio, display_))
        font_ = XftFontOpenPattern(display_, pattern); // takes the pattern
    return font_;
}

bool ServerDrawnText::canDraw(const QString& text)
{
    if (!openFont())
        return false;
    for (const QChar character : text)
        if (!XftCharExists(display_, font_, character.unicode()))
            return false;
    return true;
}

void ServerDrawnText::draw(std::span<const Placed> characters, const QRect& area,
                           const QColor& background, const QColor& foreground)
{
    if (!openFont())
        return;
    if (!draw_) {
        XWindowAttributes window{};
        const Window id = widget_->winId();
        // The drawable needs the window's own visual and colormap. If they cannot be had, nothing
        // is drawn and the next call asks again.
        if (!XGetWindowAttributes(display_, id, &window))
            return;
        draw_ = XftDrawCreate(display_, id, window.visual, window.colormap);
    }
    XRectangle clip{short(area.x()), short(area.y()), ushort(area.width()), ushort(area.height())};
    // Keeps a neighbouring character's ink from being laid a second time over pixels outside the
    // area.
    XftDrawSetClipRectangles(draw_, 0, 0, &clip, 1);
    const XRenderColor backgroundValue = renderColour(background);
    const XRenderColor foregroundValue = renderColour(foreground);
    XftColor backgroundColour{};
    XftColor foregroundColour{};
    XftColorAllocValue(display_, XftDrawVisual(draw_), XftDrawColormap(draw_), &backgroundValue,
                       &backgroundColour);
    XftColorAllocValue(display_, XftDrawVisual(draw_), XftDrawColormap(draw_), &foregroundValue,
                       &foregroundColour);
    // The background goes first, or the new glyphs would be blended over the old ones.
    XftDrawRect(draw_, &backgroundColour, area.x(), area.y(), uint(area.width()),
                uint(area.height()));
    QVarLengthArray<XftCharSpec, 16> positioned;
    for (const Placed& placed : characters)
        positioned.append(
            {placed.character.unicode(), short(placed.origin.x()), short(placed.origin.y())});
    XftDrawCharSpec(draw_, &foregroundColour, font_, positioned.constData(),
                    int(positioned.size()));
    XftColorFree(display_, XftDrawVisual(draw_), XftDrawColormap(draw_), &backgroundColour);
    XftColorFree(display_, XftDrawVisual(draw_), XftDrawColormap(draw_), &foregroundColour);
    // Xlib buffers requests; without the flush the new text could wait there for later traffic.
    XFlush(display_);
}
