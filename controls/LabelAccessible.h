#pragma once

#include <QAccessibleWidget>

class TLabel;

// What a screen reader reads of a label: its text as the name and, for a
// label with a live tooltip, the tooltip made as it is read as the description.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(TLabel* label);

    // Registers the interface for every label.
    static void install();

    QString text(QAccessible::Text type) const override;
};
