/*
 * Offers a control's click to assistive tools as the press action. The control's "clickAction"
 * property supplies the wording and also switches the action on: without it, everything falls
 * through to QAccessibleWidget.
 */
#include "controls/ClickAccessible.h"

#include "controls/Click.h"

#include <QMetaObject>
#include <QWidget>

ClickAccessible::ClickAccessible(QWidget* control, QAccessible::Role role)
    : QAccessibleWidget(control, role)
{
}

QString ClickAccessible::clickAction() const
{
    return widget()->property("clickAction").toString();
}

bool ClickAccessible::isClick(const QString& action) const
{
    return action == pressAction() && !clickAction().isEmpty();
}

QStringList ClickAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (!clickAction().isEmpty())
        names.prepend(pressAction());
    return names;
}

QString ClickAccessible::localizedActionName(const QString& action) const
{
    return isClick(action) ? clickAction() : QAccessibleWidget::localizedActionName(action);
}

QString ClickAccessible::localizedActionDescription(const QString& action) const
{
    return isClick(action) ? clickAction() : QAccessibleWidget::localizedActionDescription(action);
}

void ClickAccessible::doAction(const QString& action)
{
    if (!isClick(action)) {
        QAccessibleWidget::doAction(action);
        return;
    }
    // trackClicks() makes the tracker a direct child of the control; a deeper search could find
    // the tracker of a nested control.
    auto* tracker = widget()->findChild<ClickTracker*>(QString(), Qt::FindDirectChildrenOnly);
    // Being queued, the call runs ClickTracker::click() later, so a modal window is looked for at
    // that moment, and the call is dropped if the tracker is gone by then.
    if (tracker)
        QMetaObject::invokeMethod(tracker, &ClickTracker::click, Qt::QueuedConnection);
}
