#include "controls/FormAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Form.h"

TFormAccessible::TFormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window)
{
}

void TFormAccessible::install()
{
    InstallAccessibleFactory<TForm, TFormAccessible>();
}

QAccessible::Role TFormAccessible::role() const
{
    return static_cast<const TForm*>(widget())->dialogFrame() ? QAccessible::Dialog
                                                              : QAccessible::Window;
}
