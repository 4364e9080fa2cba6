#include "controls/FormAccessible.h"

#include "controls/Form.h"

#include <mutex>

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

void TFormAccessible::Install()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(CreateFormAccessible); });
}
