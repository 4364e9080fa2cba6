#include "controls/FormAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Form.h"

FormAccessible::FormAccessible(TForm* form) : ClickAccessible(form, QAccessible::Window)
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

QAccessible::State FormAccessible::state() const
{
    // A form keeps its size: a dialog border fixes it, and a sizing border
    // snaps back. No tool should offer to resize it.
    QAccessible::State state = ClickAccessible::state();
    state.sizeable = false;
    return state;
}
