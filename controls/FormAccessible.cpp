#include "controls/FormAccessible.h"

#include "controls/Form.h"

namespace {
QAccessibleInterface* CreateFormAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(TForm::staticMetaObject.className()))
        return nullptr;
    auto* form = static_cast<TForm*>(object);
    return new TFormAccessible(form, form->dialogFrame());
}
} // namespace

TFormAccessible::TFormAccessible(QWidget* form, bool dialog)
    : QAccessibleWidget(form, dialog ? QAccessible::Dialog : QAccessible::Window)
{
}

void TFormAccessible::install()
{
    QAccessible::installFactory(CreateFormAccessible);
}
