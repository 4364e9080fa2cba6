#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>

// Keeps the second press of a double click from a window that the first click
// opened under the pointer (a modal dialog, an error box): many people
// double-click by habit, and the press, its double click and its release would
// otherwise work the new window's controls unseen.
class DoubleClickGuard : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool endsADoubleClickElsewhere(const QWindow* window, const QMouseEvent& press) const;

    QPointer<QWindow> pressWindow_;
    quint64 pressTime_ = 0;
    QPointF pressAt_;
    bool swallowing_ = false;
};
