#pragma once

#include <QAccessibleWidget>

// The accessible interface of a control that takes clicks: when its window
// description names what a click does (the property "clickAction"), a screen
// reader or switch tool finds that as the control's press action, and the
// action does what a click does.
class ClickAccessible : public QAccessibleWidget
{
public:
    ClickAccessible(QWidget* control, QAccessible::Role role);

    QStringList actionNames() const override;
    QString localizedActionName(const QString& action) const override;
    QString localizedActionDescription(const QString& action) const override;
    // Returns at once: the click comes through the message loop, as the mouse's does.
    void doAction(const QString& action) override;

private:
    QString clickAction() const;
    bool isClick(const QString& action) const;
};
