#include "controls/GaugeAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Gauge.h"
#include "controls/LiveToolTip.h"

TGaugeAccessible::TGaugeAccessible(TGauge* gauge)
    : QAccessibleWidget(gauge, QAccessible::ProgressBar)
{
}

void TGaugeAccessible::install()
{
    InstallAccessibleFactory<TGauge, TGaugeAccessible>();
}

void* TGaugeAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TGaugeAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return gauge()->text();
    if (type == QAccessible::Description && TLiveToolTip::has(gauge()))
        return TLiveToolTip::textOf(gauge());
    return QAccessibleWidget::text(type);
}

QVariant TGaugeAccessible::currentValue() const
{
    return gauge()->Progress();
}

QVariant TGaugeAccessible::maximumValue() const
{
    return gauge()->maxValue();
}

QVariant TGaugeAccessible::minimumValue() const
{
    return gauge()->minValue();
}

QVariant TGaugeAccessible::minimumStepSize() const
{
    return 1;
}

const TGauge* TGaugeAccessible::gauge() const
{
    return static_cast<const TGauge*>(widget());
}
