#include "controls/Label.h"

#include <QPaintEvent>
#include <QPainter>

TLabel::TLabel(QWidget* parent) : FontControl(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTextFormat(Qt::PlainText);
}

void TLabel::setText(const QString& text)
{
    const bool painting = isVisible() && updatesEnabled() && !wordWrap();
    const std::optional<QRegion> changed =
        painting ? cells_.Changed(Look(), QLabel::text(), text) : std::nullopt;
    if (!changed) {
        QLabel::setText(text);
        return;
    }
    // QLabel takes the text (and tells a screen reader) but would repaint all
    // of itself; updates are held for that moment only.
    setAttribute(Qt::WA_UpdatesDisabled);
    QLabel::setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(*changed);
}

void TLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!wordWrap() && cells_.Paint(painter, Look(), text(), event->rect()))
        return;
    // Opaque: the background Qt would otherwise paint from the form beneath.
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    if (wordWrap()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

TTextLook TLabel::Look() const
{
    return {font(),
            palette().color(foregroundRole()),
            palette().brush(backgroundRole()),
            devicePixelRatio(),
            size(),
            contentsRect(),
            static_cast<int>(alignment()),
            layoutDirection()};
}
