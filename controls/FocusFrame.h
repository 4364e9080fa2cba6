#pragma once

#include "controls/Font.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>

class QPaintEvent;
class QWidget;

// A dotted frame around `area` in `color`, drawn while the control has the
// keyboard focus: the style's own frame is faint, and on black not seen at all.
void drawFocusFrame(QWidget* control, const QRect& area, const QColor& color);

// A push or check button that draws that frame around the style's focus area,
// in the colour of the text it frames.
template <class Button, QStyle::SubElement FocusArea, QPalette::ColorRole FrameColor>
class FocusFramed : public FontControl<Button>
{
public:
    using FontControl<Button>::FontControl;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        FontControl<Button>::paintEvent(event);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        drawFocusFrame(this, this->style()->subElementRect(FocusArea, &option, this),
                       this->palette().color(FrameColor));
    }
};
