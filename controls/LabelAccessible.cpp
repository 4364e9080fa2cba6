#include "controls/LabelAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Label.h"
#include "controls/LiveToolTip.h"

TLabelAccessible::TLabelAccessible(TLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

void TLabelAccessible::install()
{
    InstallAccessibleFactory<TLabel, TLabelAccessible>();
}

QString TLabelAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const TLabel*>(widget())->text();
    if (type == QAccessible::Description && TLiveToolTip::has(widget()))
        return TLiveToolTip::textOf(widget());
    return QAccessibleWidget::text(type);
}
