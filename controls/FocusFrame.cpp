/*
 * Opens its own painter on the control, so it must be called during that control's paintEvent.
 */
#include "controls/FocusFrame.h"

#include <QPainter>
#include <QWidget>

void drawFocusFrame(QWidget* control, const QRect& area, const QColor& color)
{
    if (!control->hasFocus())
        return;
    QPainter painter(control);
    painter.setPen(QPen(color, 1, Qt::DotLine));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}
