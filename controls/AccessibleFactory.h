#pragma once

#include <QAccessible>

// Gives every widget of exactly the class `Widget` the accessible interface
// `Accessible` (constructed from the widget).
template <typename Widget, typename Accessible> void installAccessibleFactory()
{
    QAccessible::installFactory(
        [](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className != QLatin1String(Widget::staticMetaObject.className()))
                return nullptr;
            return new Accessible(static_cast<Widget*>(object));
        });
}
