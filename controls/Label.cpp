#include "controls/Label.h"

TLabel::TLabel(QWidget* parent) : FontControl(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setTextFormat(Qt::PlainText);
}
