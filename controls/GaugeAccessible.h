#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class TGauge;

// What a screen reader reads of a meter: its name and its value, as the
// percentage it shows.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit GaugeAccessible(TGauge* gauge);

    // Registers the interface for every meter.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;

    QVariant currentValue() const override;
    // The meter follows the system, not the user.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    const TGauge* gauge() const;
};
