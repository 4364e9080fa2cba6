/*
 * Presents a meter to assistive tools in two ways: as text, where the value is the displayed
 * percentage, and through the value interface, where it is the raw progress with its range. Both
 * read the gauge at the time of asking, so nothing is cached here.
 */
#include "controls/GaugeAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Gauge.h"
#include "controls/LiveToolTip.h"

GaugeAccessible::GaugeAccessible(TGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar)
{
}

void GaugeAccessible::install()
{
    installAccessibleFactory<TGauge, GaugeAccessible>();
}

void* GaugeAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast to the second base adjusts the pointer, which the untyped return value could not do
    // later.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString GaugeAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return gauge()->text();
    // A live tool tip takes precedence as the description; without one, the base class answers.
    if (type == QAccessible::Description && LiveToolTip::has(gauge()))
        return LiveToolTip::textOf(gauge());
    return QAccessibleWidget::text(type);
}

QVariant GaugeAccessible::currentValue() const
{
    return gauge()->Progress();
}

QVariant GaugeAccessible::maximumValue() const
{
    return gauge()->maxValue();
}

QVariant GaugeAccessible::minimumValue() const
{
    return gauge()->minValue();
}

QVariant GaugeAccessible::minimumStepSize() const
{
    return 1;
}

const TGauge* GaugeAccessible::gauge() const
{
    // Valid because the constructor accepts only a TGauge.
    return static_cast<const TGauge*>(widget());
}
