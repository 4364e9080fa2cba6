#include "controls/LabelAccessible.h"

#include "controls/Label.h"
#include "controls/LiveToolTip.h"

namespace {
QAccessibleInterface* CreateLabelAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(TLabel::staticMetaObject.className()))
        return nullptr;
    return new TLabelAccessible(static_cast<TLabel*>(object));
}
} // namespace

TLabelAccessible::TLabelAccessible(TLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

void TLabelAccessible::install()
{
    QAccessible::installFactory(CreateLabelAccessible);
}

QString TLabelAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const TLabel*>(widget())->text();
    if (type == QAccessible::Description && TLiveToolTip::has(widget()))
        return TLiveToolTip::textOf(widget());
    return QAccessibleWidget::text(type);
}
