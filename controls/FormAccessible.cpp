#include "controls/FormAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Form.h"

FormAccessible::FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window)
{
}

void FormAccessible::install()
{
    installAccessibleFactory<TForm, FormAccessible>();
}

QAccessible::Role FormAccessible::role() const
{
    return static_cast<const TForm*>(widget())->dialogFrame() ? QAccessible::Dialog
                                                              : QAccessible::Window;
}
