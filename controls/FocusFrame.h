#pragma once

#include <QColor>
#include <QRect>

class QWidget;

// A dotted frame around `area` in `color`, drawn while the control has the
// keyboard focus: the style's own frame is faint, and on black not seen at all.
void DrawFocusFrame(QWidget* control, const QRect& area, const QColor& color);
