/*
 * Answers a screen reader's queries from the label's state at that moment and leaves other queries
 * to QAccessibleWidget.
 */
#include "controls/LabelAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Label.h"
#include "controls/LiveToolTip.h"

LabelAccessible::LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText)
{
}

void LabelAccessible::install()
{
    installAccessibleFactory<TLabel, LabelAccessible>();
}

QString LabelAccessible::text(QAccessible::Text type) const
{
    // An accessible name set on the widget wins: the base class then answers.
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const TLabel*>(widget())->text();
    if (type == QAccessible::Description && LiveToolTip::has(widget()))
        return LiveToolTip::textOf(widget());
    return QAccessibleWidget::text(type);
}
