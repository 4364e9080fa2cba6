#include "controls/FormAccessible.h"

#include "controls/Form.h"

namespace {
QAccessibleInterface* CreateFormAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(TForm::staticMetaObject.className()))
        return nullptr;
    return new TFormAccessible(static_cast<TForm*>(object));
}
} // namespace

TFormAccessible::TFormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window)
{
}

void TFormAccessible::install()
{
    QAccessible::installFactory(CreateFormAccessible);
}

QAccessible::Role TFormAccessible::role() const
{
    return static_cast<const TForm*>(widget())->dialogFrame() ? QAccessible::Dialog
                                                              : QAccessible::Window;
}
