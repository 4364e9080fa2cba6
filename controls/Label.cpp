#include "controls/Label.h"

#include <QPaintEvent>
#include <QPainter>

TLabel::TLabel(QWidget* parent) : FontControl(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTextFormat(Qt::PlainText);
}

void TLabel::paintEvent(QPaintEvent* event)
{
    // Opaque: the background Qt would otherwise paint from the form beneath.
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    if (wordWrap()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}
