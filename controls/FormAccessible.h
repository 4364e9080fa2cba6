#pragma once

#include <QAccessibleWidget>

// What a screen reader announces for a form: a dialog for a form with a dialog
// border, a frame for any other; named by its caption.
class TFormAccessible : public QAccessibleWidget
{
public:
    explicit TFormAccessible(QWidget* form, bool dialog);

    // Registers the interface for every form.
    static void install();
};
