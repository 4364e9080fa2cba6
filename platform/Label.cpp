/*
 * Shows text literally, markup included, and keeps mouse events from its parent.
 */
#include "platform/Label.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setTextFormat(Qt::PlainText);
}
